// An emitter instance (tag "LKBR"): runs one emitter record of a playing
// effect. It follows the effect's matrix or a node it is attached to, waits
// out its start delay, spawns leaves for each of its leaf records (its
// depths), keeps them in one chain per depth (tree mode: under the leaves of
// the depth above), updates, steps, draws and removes them, and ends at its
// life or when told. The effect selects the emitter's record in the data set
// before each call.
#pragma once

#include <cstdint>

#include "effects/base/object/lck_object.h"
#include "effects/runtime/context/lck_contexts.h"
#include "effects/runtime/data/lck_effect_records.h"

class LckDataSet;
class LckLeaf;

// Object flags beside failed and ended.
enum : uint16_t {
    LCK_EMITTER_STARTED = 0x08,
    LCK_EMITTER_PAUSED = 0x20,
};

// State flags.
enum : uint32_t {
    LCK_EMITTER_STATE_VIEW_CULLED = 0x01,
    LCK_EMITTER_STATE_DISTANCE_CULLED = 0x02,
    LCK_EMITTER_STATE_SPAWN_MATRIX = 0x04,
    LCK_EMITTER_STATE_SPAWNING = 0x08,
};

// A draw-list entry.
struct LckDrawListEntry {
    LckLeaf* leaf;
    float key;
};

// Sorts entries by key, largest first (equal keys keep their order in short
// ranges).
void LckSortByKey(LckDrawListEntry* entries, int32_t count);

class LckEmitter : public LckObject {
public:
    // Takes the data set's selected emitter record; slots is the effect's
    // emitter slot table of slotCount entries. Failed when its per-depth
    // tables cannot be allocated.
    LckEmitter(LckEffectContext* effect, LckEmitter* const* slots, uint32_t slotCount, const LckMatrix* spawn);
    // Finishes the emitter.
    ~LckEmitter() override;
    LckEmitter(const LckEmitter&) = delete;
    LckEmitter& operator=(const LckEmitter&) = delete;

    void Advance();
    void Execute();
    void Draw();
    // Deletes every leaf and the tables; the emitter is ended. With links,
    // the first leaf's world matrix is kept as the spawn matrix first.
    void Finish();

    int32_t HasLeaves() const;
    // 1 when a depth has not spawned yet.
    int32_t HasUnspawnedDepth() const;
    const LckMatrix* GetFirstLeafMatrix() const;
    LckNode* GetFirstRenderer() const;
    LckLeaf* FirstLeaf(uint32_t depth) const;
    void SetGroupSwitch(uint32_t leafId, uint32_t groupKey);
    void SendEvent(uint32_t key, int32_t value1, uintptr_t value2);
    void SetResourceA(uint32_t depth, int32_t index);
    void SetResourceB(uint32_t depth, int32_t index);
    void MarkLeafRecords();
    void UnmarkLeafRecords();

    void EnableSpawning(bool on);
    void Pause(bool on);
    bool IsEnded() const { return (m_flags & LCK_OBJECT_ENDED) != 0; }
    bool IsFailed() const { return (m_flags & LCK_OBJECT_FAILED) != 0; }
    const LckEmitterRecord* Record() const { return m_record; }
    const LckMatrix* SpawnMatrix() const { return &m_spawnMatrix; }
    uint32_t State() const { return m_state; }
    uint32_t DepthCount() const { return m_depths; }
    LckEmitterContext* Context() { return &m_context; }
    int32_t Repeat() const { return m_context.repeat; }
    void SetRepeat(int32_t repeat) { m_context.repeat = repeat; }

private:
    struct Control {
        uint32_t key;
        uint32_t value;
        int8_t resourceA;
        int8_t resourceB;
        uint8_t flags;  // 0x01 group switch pending
    };

    const LckLeafRecord* SelectDepth(uint32_t depth) const;
    bool Outside() const;
    void Attach();
    // Depth 0 and on: each depth's chain, or in tree mode the children of
    // the leaves of the depth above.
    void SpawnAll();
    // One depth's batch into head (tree mode: under parent, then the depths
    // below).
    void Spawn(uint32_t depth, LckLeaf* parent, LckLeaf** head);
    bool SpawnTest(uint32_t depth, const LckLeafRecord* record, LckLeaf* parent);
    int32_t BatchSize(const LckLeafRecord* record) const;
    void UpdateWalk(LckLeaf* chain, const LckMatrix* parent, uint32_t depth);
    void SwitchGroups(LckLeaf* chain, uint32_t depth, const Control& control);
    void StepWalk(LckLeaf* chain);
    void DrawWalk(LckLeaf* chain);
    // Takes the ended and failed leaves out of their chains, clears the
    // attachments to them and deletes them, in chain order (children first).
    void RemoveDead();
    // The dead leaves of a chain (and of their children), unlinked and
    // appended to the removed list.
    void TakeDead(LckLeaf** head, LckLeaf*** removedTail);
    void Unlink(LckLeaf** head, LckLeaf* leaf);
    void DeleteChain(LckLeaf* chain);
    void ReapplyResources(LckLeaf* chain, uint32_t depth, uint32_t wanted);
    void FreeTables();

    LckMatrix m_spawnMatrix;
    LckEmitterContext m_context;
    LckEffectContext* m_effect;
    LckDataSet* m_dataSet;
    const LckEmitterRecord* m_record;
    LckEmitter* const* m_slots;
    uint32_t m_slotCount;
    LckLeaf** m_chains = nullptr;
    uint32_t m_state = LCK_EMITTER_STATE_SPAWNING;
    float m_delayClock = 0.0f;
    float* m_accumulators = nullptr;
    int32_t* m_spawnedOnce = nullptr;
    Control* m_controls = nullptr;
    uint32_t m_depths = 0;
    int32_t m_attachedCount = 0;  // leaves holding an attachment
};
