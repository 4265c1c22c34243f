// An effect instance (tag "LKTR"): plays one effect record of a data set.
// It holds an emitter instance in the slot of each emitter record while that
// emitter runs, keeps the effect's clock, start delay and life, fires the
// time keys through the callback, culls itself against the view and a
// distance limit, and spawns emitters again when they end (links and repeat
// counts). Per frame the owner sets the world matrix, then calls Advance,
// Execute and, through the draw hook, Draw.
#pragma once

#include <cstdint>

#include "effects/base/object/lck_object.h"
#include "effects/runtime/context/lck_contexts.h"
#include "effects/runtime/data/lck_effect_records.h"

class LckDataSet;
class LckEmitter;
class LckModuleRegistry;
class LckNode;

// Object flags beside failed and ended.
enum : uint16_t {
    LCK_EFFECT_STARTED = 0x01,
    LCK_EFFECT_BOUND = 0x08,
};

class LckEffect : public LckObject {
public:
    // Both matrices identity, base step and step = baseStep, colour white.
    explicit LckEffect(float baseStep);
    // Ends the instance: its emitters, leaves and modules go with it.
    ~LckEffect() override;
    LckEffect(const LckEffect&) = delete;
    LckEffect& operator=(const LckEffect&) = delete;

    // Emitter controls: id -1 addresses every emitter; each answers whether
    // any emitter record matched.
    virtual int32_t DisableEmitter(int32_t id);
    virtual int32_t EnableEmitter(int32_t id);
    // Creates a matching emitter whose slot is empty; restart: a running one
    // is made anew.
    virtual int32_t StartEmitter(int32_t id, int32_t restart);
    virtual int32_t PauseEmitter(int32_t id);
    virtual int32_t ResumeEmitter(int32_t id);
    // soft: spawning stops, the leaves live on; else the emitters end now.
    // Then ended emitters respawn by their links and repeat counts, endless
    // repeats excepted.
    virtual int32_t StopEmitter(int32_t id, int32_t soft);

    // 1 on success; 0 when already bound, started or ended, without a data
    // set, or (failed) when the effect or its tables cannot be had. A null
    // registry is the default registry.
    int32_t Bind(LckDataSet* set, uint32_t effectIndex, LckNode* owner, LckModuleRegistry* registry);
    // Ends the instance and binds it again to the same effect, clocks and
    // keys from the start; 0 when never bound.
    int32_t Restart();
    void SetUserValue(LckNode* owner) { m_context.owner = owner; }
    void SetCallback(LckEffectCallback callback) { m_context.callback = callback; }

    void Advance(float step);
    void Execute();
    void Draw();
    void Finish();
    // 1 once the instance had leaves and has none left and nothing left to
    // spawn; also 1 for an ended or failed instance, which never spawns
    // again.
    int32_t IsFinished();

    int32_t IsEmitterAlive(int32_t id);
    int32_t SwitchLeafGroup(int32_t emitterId, uint32_t leafId, uint32_t groupKey);
    int32_t SendEvent(int32_t emitterId, uint32_t key, int32_t value1, uintptr_t value2);
    int32_t SetLeafResourceA(int32_t emitterId, uint32_t leafId, int32_t index);
    int32_t SetLeafResourceB(int32_t emitterId, uint32_t leafId, int32_t index);
    void MarkLeafRecords();
    void UnmarkLeafRecords();
    LckEmitter* FindEmitter(int32_t id);
    LckNode* GetFirstRenderer();
    LckNode* GetRendererById(int32_t id);
    const LckMatrix* GetFirstLeafMatrix();
    const LckMatrix* GetLeafMatrixById(int32_t id);
    int32_t IsFlag80Clear() const;

    // Set by the draw hook: leaves go to the render queue from then on.
    void MarkDrawQueued() { m_context.drawQueued = 1; }

    LckEffectContext* Context() { return &m_context; }
    LckMatrix* World() { return &m_context.world; }
    float* Colour() { return m_context.colour; }
    float Time() const { return m_time; }
    uint32_t EmitterCount() const { return m_count; }
    LckEmitter* Slot(uint32_t i) const { return m_slots != nullptr && i < m_count ? m_slots[i] : nullptr; }

private:
    struct SpawnState {
        int32_t pending;
        int32_t hasMatrix;
        LckMatrix matrix;
    };

    // Selects the effect, then emitter record i: the record, or null.
    const LckEmitterRecord* SelectEmitter(uint32_t i);
    bool Matches(uint32_t i, int32_t id);
    // A new emitter in slot i (the record selected), reported through the
    // callback.
    void MakeEmitter(uint32_t i, const LckMatrix* spawn);
    void Respawn(bool endless);
    void FreeTables();
    bool Usable() const;
    // apply(emitter, slot) on each running emitter whose record matches;
    // whether any record matched.
    template <class Apply>
    int32_t ForMatching(int32_t id, Apply apply);
    // apply(depth) on each depth of emitter slot i whose leaf record has the
    // id.
    template <class Apply>
    void ForDepthsOfLeaf(LckEmitter* e, uint32_t i, uint32_t leafId, Apply apply);
    LckEmitter* FirstEmitter() const;

    uint32_t m_index = 0;
    const LckEffectRecord* m_record = nullptr;
    LckEffectContext m_context;
    LckEmitter** m_slots = nullptr;
    uint32_t m_count = 0;
    SpawnState* m_spawn = nullptr;
    int32_t m_viewCulled = 0;
    int32_t m_distanceCulled = 0;
    float m_delayClock = 0.0f;
    float m_time = 0.0f;
    uint32_t m_nextKey = 0;
    int32_t m_hadLeaves = 0;
};

// A new instance (base step 1.0) on the runtime heap, bound to effect
// `effectIndex` of `set` with `registry`; null when the heap is full.
LckEffect* LckEffectNewBound(LckDataSet* set, uint32_t effectIndex, LckModuleRegistry* registry);
