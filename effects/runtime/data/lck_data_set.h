// A data set (tag "LCBS"): the runtime's view of one fixed-up "LBDA" effect
// data chunk and of the resource objects made from "LBRS" resource chunks.
// It owns none of the chunks' memory. Its cursor selects an effect, one of
// its emitters, one of the emitter's leaf records and one of a leaf record's
// module records; instances and modules read the records last selected.
//
// Resources: one slot per "LBRS" entry, sized by the first bind, holding the
// object made for the entry through the resource-type registry, the bind
// generation that made it, the entry's key and whether the set owns the
// object. A failed set (object flag 0x02) hands out no resources.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/base/object/lck_object.h"
#include "effects/runtime/data/lck_effect_records.h"

class LckElement;
class LckResourceTypeRegistry;

// Status codes; LCK_SET_NO_REGISTRY is added to the others.
enum : uint32_t {
    LCK_SET_READY = 1,
    LCK_SET_NO_LBRS = 2,
    LCK_SET_RESOURCE_FAILED = 4,
    LCK_SET_TABLES_FAILED = 8,
    LCK_SET_NO_REGISTRY = 0x10,
};

class LckDataSet : public LckObject {
public:
    // Reads the chunk of `bytes` bytes (fixing it up once) and checks its
    // records; a chunk that fails either is refused with a message, left as
    // it came, and the set selects nothing. Selects effect 0 and takes the
    // registered resource-type registry: without one the status gains 0x10
    // and the set is failed. The owner words have no reader and are not kept.
    LckDataSet(void* lbda, size_t bytes, int32_t ownerWord1 = -1, int32_t ownerWord2 = -1);
    ~LckDataSet() override;
    LckDataSet(const LckDataSet&) = delete;
    LckDataSet& operator=(const LckDataSet&) = delete;

    // The "LBDA" entries that lie inside the chunk (0 without a chunk): a
    // count word beyond them counts no effect.
    uint32_t GetEffectCount() const;
    int32_t HasEffect(uint32_t i) const;
    uint32_t GetEffectWord(uint32_t i) const;

    // 1 and select the record, clearing the selections below it; 0 (the
    // selection unchanged) when i is out of range, the record is absent or
    // the level above is not selected.
    int32_t SelectEffect(uint32_t i);
    int32_t SelectEmitter(uint32_t i);
    int32_t SelectLeaf(uint32_t i);
    // The selected leaf record's group with that key (-1: the first group's
    // key), or null.
    const LckModuleGroup* FindGroup(int32_t key) const;
    uint32_t GetGroupModuleCount(int32_t key) const;
    int32_t SelectModule(int32_t key, uint32_t i);

    const LckEffectRecord* SelectedEffect() const { return m_effect; }
    const LckEmitterRecord* SelectedEmitter() const { return m_emitter; }
    const LckLeafRecord* SelectedLeaf() const { return m_leaf; }
    const LckModuleRecord* SelectedModule() const { return m_module; }

    // Bytes from p to the end of the chunk; 0 outside it. Modules check
    // their parameter blocks with it.
    uint32_t BytesAfter(const void* p) const;

    // Binds an "LBRS" chunk of `bytes` bytes: the new bind generation, or 0
    // when the chunk is null or fails to read (status 2, failed).
    uint32_t BindResources(void* lbrs, size_t bytes);
    // The slot's object; null for an index outside the slots or a failed set.
    LckElement* GetResource(int32_t index) const;
    // Makes the slot's object from its record through the registry's factory
    // for the record's tag, then lets the object read the record.
    virtual void CreateResource(const LckResourceRecord* record, uint32_t slot);
    // Deletes the slot's object unless it is not owned, and clears the slot.
    virtual void ReleaseResource(uint32_t slot);
    // all 0: the slots made by that generation; otherwise every slot. 1.
    int32_t ReleaseGeneration(uint32_t generation, int32_t all);
    // The first slot with the key is released and made anew from record:
    // 1, or 0 for a null record, key -1, a failed set or no such slot.
    int32_t RebindResource(const LckResourceRecord* record, uint32_t key);
    // Every slot with the key gets the object (owned 0: never deleted by the
    // set); 1 when any slot had the key.
    int32_t ReplaceResource(LckElement* object, uint32_t key, int32_t owned);

    uint32_t GetStatus() const { return m_status; }
    bool IsFailed() const { return (m_flags & LCK_OBJECT_FAILED) != 0; }
    uint32_t GetSlotCount() const { return m_slotCount; }
    uint32_t GetGeneration() const { return m_generation; }
    uint32_t GetSlotKey(uint32_t slot) const;
    uint32_t GetSlotGeneration(uint32_t slot) const;
    void* GetChunk() const { return m_chunk; }

private:
    enum : uint8_t { kNotOwned = 0x01 };

    void Fail(uint32_t status);
    bool AllocateTables(uint32_t count);
    void FreeTables();

    void* m_chunk = nullptr;
    const void* m_resources = nullptr;  // the last resource chunk bound
    const LckEffectRecord* m_effect = nullptr;
    const LckEmitterRecord* m_emitter = nullptr;
    const LckLeafRecord* m_leaf = nullptr;
    const LckModuleRecord* m_module = nullptr;
    LckResourceTypeRegistry* m_registry = nullptr;
    LckElement** m_objects = nullptr;
    uint32_t* m_generations = nullptr;
    uint32_t* m_keys = nullptr;
    uint8_t* m_entryFlags = nullptr;
    uint32_t m_slotCount = 0;
    uint32_t m_generation = 0;
    uint32_t m_status = LCK_SET_READY;
};
