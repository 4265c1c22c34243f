// A draw leaf (tag "LKLF"): one particle of an emitter, with its world
// matrix, age and life, a renderer of its leaf record's kind and the chain
// of modules of its current module group. The emitter updates, draws and
// steps it each frame and keeps it in a chain per depth (or, in tree mode,
// under a parent leaf).
#pragma once

#include <cstdint>

#include "effects/base/object/lck_object.h"
#include "effects/runtime/context/lck_contexts.h"
#include "effects/runtime/data/lck_effect_records.h"

class LckDataSet;
class LckModule;

// Where a leaf stands in its spawn batch, its depth and the resource-list
// indices its renderer binds.
struct LckSpawnFacts {
    uint16_t batchSize;
    uint16_t batchIndex;
    int32_t depth;
    int8_t resourceA;
    int8_t resourceB;
};

// The second flag word.
enum : uint16_t {
    LCK_LEAF_STATE_VIEW_CULLED = 0x01,
    LCK_LEAF_STATE_DISTANCE_CULLED = 0x02,
    LCK_LEAF_STATE_NEW = 0x04,              // until the first step
    LCK_LEAF_STATE_SPAWNED_CHILDREN = 0x08, // tree mode: the first child batch came
};

class LckLeaf : public LckObject {
public:
    // Takes the data set's selected leaf record; draws the life, makes the
    // renderer and the first group's modules (failed when they cannot be
    // made).
    LckLeaf(LckEffectContext* effect, LckEmitterContext* emitter, const LckSpawnFacts& facts);
    // Destroys the modules, the matrix buffers and the renderer.
    ~LckLeaf() override;
    LckLeaf(const LckLeaf&) = delete;
    LckLeaf& operator=(const LckLeaf&) = delete;

    // Culling, world matrix, the modules' update phase, the renderer's
    // parameters. The caller selects the leaf's record first.
    void Update(const LckMatrix* parent);
    // The modules' draw phase and the hand-over of the renderer: to the
    // render queue when the instance was queued by the draw hook, else
    // drawn at once.
    void Draw();
    // The modules' step, age and end of life, the renderer's step.
    void Step();
    // 1 when the leaf switched to the group with that key (the caller
    // selects the leaf's record first); 0 when failed, the group is absent
    // or its matrix buffer cannot be had.
    int32_t SelectGroup(int32_t key);
    // Makes the renderer (kind 0 always anew) and binds its resources.
    void SetResources(int32_t indexA, int32_t indexB);
    void DispatchEvent(uint32_t key, int32_t value1, uintptr_t value2);
    // Identity when first made; null when it cannot be allocated.
    LckMatrix* GetNodeBuffer();

    bool IsEnded() const { return (m_flags & LCK_OBJECT_ENDED) != 0; }
    bool IsFailed() const { return (m_flags & LCK_OBJECT_FAILED) != 0; }
    const LckLeafRecord* Record() const { return m_record; }
    LckNode* Renderer() const { return slot.renderer; }
    float Life() const { return m_life; }
    int32_t Depth() const { return m_depth; }
    int32_t GroupKey() const { return m_groupKey; }
    LckModule* FirstModule() const { return m_modules; }
    uint16_t State() const { return m_state; }
    void SetState(uint16_t bits) { m_state |= bits; }

    LckMatrix world;
    LckRenderSlot slot;
    // Chain links, kept by the emitter.
    LckLeaf* prev = nullptr;
    LckLeaf* next = nullptr;
    LckLeaf* parent = nullptr;
    LckLeaf* firstChild = nullptr;
    LckLeaf* attached = nullptr;  // leaf record flag 0x200: the leaf drawn with
    bool removed = false;         // taken out of its chain, deleted with the frame's dead
    float time = 0.0f;
    float accumulator = 0.0f;     // tree mode: towards the next child batch

private:
    void MakeModules();
    void DestroyModules();
    // Effect step for the module (its base step under module flag 0x04).
    float ModuleStep(const LckModule* module) const;
    float LeafStep() const;
    void Bind(const LckResourceList& list, int32_t index);
    // Makes the renderer when there is none; false when none could be made.
    bool MakeRenderer();
    void DrawLife();

    const LckLeafRecord* m_record;
    int32_t m_depth;
    LckEffectContext* m_effect;
    LckEmitterContext* m_emitter;
    LckDataSet* m_dataSet;
    float m_life = -1.0f;
    LckModule* m_modules = nullptr;
    LckMatrix* m_groupMatrix = nullptr;
    LckMatrix* m_nodeBuffer = nullptr;
    LckMatrix* m_spawnMatrix = nullptr;
    int16_t m_groupKey = -1;
    uint16_t m_state = LCK_LEAF_STATE_NEW;
};
