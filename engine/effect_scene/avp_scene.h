// Effect scenes (CAvpDiamante): an effect data chunk ("LBDA") and its
// resource list ("LBRS") copied whole, the effect runtime's data set on the
// copies, the list's virtual resource ids resolved to objects made from data
// bank items (a bank not in memory is loaded on the spot), and one effect
// instance per effect of the data.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/base/maths/lck_maths_types.h"
#include "effects/runtime/context/lck_contexts.h"

class LckDataSet;
class LckEffect;
class LckElement;
class LckModuleRegistry;
struct VirtualResourceTable;

// The callback handed to every instance.
using AvpCallback = LckEffectCallback;

class CAvpDiamante {
public:
    static constexpr int32_t kResourceSlots = 64;

    // Empty: no data, all resources null, their tags "QKOB", the restart
    // flag set; the module registry taken now.
    explicit CAvpDiamante(int32_t createInstances);
    // Clear.
    virtual ~CAvpDiamante();
    CAvpDiamante(const CAvpDiamante&) = delete;
    CAvpDiamante& operator=(const CAvpDiamante&) = delete;

    // Loads a chunk pair, each copied whole (header size at +8 plus payload
    // size at +4): the data set's user numbers are -1 and -1. 1 when loaded;
    // 0 (the scene left empty, with a message) when either chunk is refused.
    int32_t Load(const void* data, const void* resources, int32_t variant);
    // The same for chunks known to lie in dataBytes and resourceBytes: a
    // chunk whose sizes claim more is refused.
    int32_t Load(const void* data, size_t dataBytes, const void* resources, size_t resourceBytes,
                 int32_t variant);
    // Both chunks from items of the bank, loaded on the spot when it is not
    // ready (the reference stays with the bank): the effect data item must be
    // of kind 10, the resource list item of kind 11, and each chunk's sizes
    // must agree with the item's. The user numbers are the bank and the
    // effect data item. 1 when loaded, else 0 with a message.
    int32_t LoadFromBank(int32_t bank, int32_t dataItem, int32_t resourceItem, int32_t variant);

    // Resolves every entry of the data set not resolved yet whose id is not
    // negative through the game's table, at most 64 objects in all.
    void SolveVirtualResource(int32_t variant);
    // The same through another table.
    void SolveVirtualResource(const VirtualResourceTable& table, int32_t variant);

    // Deletes the instances, the resolved objects (the bank objects they
    // borrow stay), the data set and both copies.
    void Clear();

    // These do nothing unless the scene is loaded and makes instances.
    // Advance by 1.0 or by step: the current draw context's view becomes the
    // runtime's current view; with the restart flag set a finished instance
    // is replaced first.
    void Advance();
    void AdvanceBy(float step);
    // Queues every instance into the current draw context.
    void Draw();
    void Execute();
    // Every instance anew, the restart counter up, the callback handed on.
    void Restart();
    // The placement of every instance, its user value 0.
    void SetMatrix(const LckMatrix* matrix);
    void SetCallback(AvpCallback callback);
    // 1 when not loaded or without instances; else 1 when every instance
    // is finished.
    int32_t IsFinished();

    void SetRestart(int32_t restart) { m_restart = restart; }
    int32_t GetRestart() const { return m_restart; }
    int32_t IsLoaded() const { return m_loaded; }
    int32_t GetRestartCount() const { return m_restartCount; }
    LckDataSet* GetDataSet() const { return m_dataSet; }
    int32_t GetInstanceCount() const { return m_instanceCount; }
    LckEffect* GetInstance(int32_t i) const;
    // The resolved objects in resolving order, with their class tags
    // ("QKOB" model, "QKTL" texture list, "QKMO" motion, "QKCA" camera).
    int32_t GetResourceCount() const { return m_resourceCount; }
    LckElement* GetResource(int32_t slot) const;
    uint32_t GetResourceTag(int32_t slot) const;

private:
    int32_t LoadCopies(const void* data, uint32_t dataSize, const void* resources, uint32_t resourceSize,
                       int32_t userA, int32_t userB, int32_t variant);
    void FreeCopies();
    void CreateInstances();
    // Makes the empty instances in order up to the first refusal.
    void MakeInstances();
    void DeleteInstances();
    // A fresh instance bound to effect i; null when none could be made.
    LckEffect* NewInstance(int32_t i);
    bool Active() const { return m_loaded != 0 && m_createInstances != 0; }

    LckEffect** m_instances = nullptr;
    int32_t m_instanceCount = 0;
    int32_t m_restart = 1;
    LckDataSet* m_dataSet = nullptr;
    void* m_data = nullptr;
    LckModuleRegistry* m_registry = nullptr;
    LckElement* m_resources[kResourceSlots] = {};
    uint32_t m_tags[kResourceSlots] = {};
    int32_t m_resourceCount = 0;
    void* m_dataCopy = nullptr;
    void* m_resourceCopy = nullptr;
    int32_t m_loaded = 0;
    AvpCallback m_callback = nullptr;
    int32_t m_createInstances = 0;
    int32_t m_restartCount = 0;
};
