// The effect-module base (tag "LKMB"): a small operator on one draw leaf
// during a time window [start, end] of module time (end < 0: open), driven
// each frame through the update phase and, for modules that take part in
// drawing, the draw phase. Classes override the operations they use; the
// base's bodies are empty.
#pragma once

#include <cstdint>

#include "effects/base/object/lck_object.h"
#include "effects/runtime/context/lck_contexts.h"
#include "effects/runtime/data/lck_effect_records.h"

class LckElement;

// Module state bits.
enum : uint32_t {
    LCK_MODULE_BEGUN = 0x01,
    LCK_MODULE_DRAW_BEGUN = 0x02,
    LCK_MODULE_ENDED = 0x04,
    LCK_MODULE_DRAW_ENDED = 0x08,
    LCK_MODULE_ACTIVE = 0x10,
    LCK_MODULE_MARKED = 0x20,
    LCK_MODULE_DRAWS = 0x40,  // set by a class that takes part in the draw phase
};

class LckModule : public LckObject {
public:
    // Keeps the three blocks; takes the data set from the effect context and
    // the module and leaf records from its current selection.
    LckModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    // Marks the object dead (0x10).
    ~LckModule() override;
    LckModule(const LckModule&) = delete;
    LckModule& operator=(const LckModule&) = delete;

    virtual void OnBegin(LckMatrix* matrix, float step);
    virtual void OnUpdate(LckMatrix* matrix, float step);
    virtual void OnFinish(LckMatrix* matrix, float step);
    virtual void OnAfterEnd(LckMatrix* matrix, float step);
    virtual void OnApply(LckMatrix* matrix, float step);
    virtual void OnDrawBegin(LckMatrix* matrix, float step);
    virtual void OnDraw(LckMatrix* matrix, float step);
    virtual void OnDrawEnd(LckMatrix* matrix, float step);
    virtual void OnDrawAfterEnd(LckMatrix* matrix, float step);
    virtual void OnDrawApply(LckMatrix* matrix, float step);
    // value2 is pointer-sized: some events carry a pointer to three floats,
    // others a word or a float's bits.
    virtual void OnEvent(int32_t value1, uintptr_t value2);
    // From a parameter-driver module ahead in the chain.
    virtual void OnParam(int32_t index, float value);
    // The leaf's time step, before the module time advances.
    virtual void OnStep();

    // The state machines, once a frame.
    void UpdatePhase(LckMatrix* matrix, float step);
    void DrawPhase(LckMatrix* matrix, float step);
    // OnEvent when key is the module record's event key.
    void DispatchEvent(uint32_t key, int32_t value1, uintptr_t value2);

    // Module time - max(window start, 0).
    double GetLocalTime() const;
    // 0 local time; 1 emitter time; 2 emitter time - the leaf's spawn start;
    // others: that minus the window start as well.
    float GetTime(int32_t kind) const;
    int32_t IsDataFlag2Set() const;
    int32_t CheckDrawFlag() const;
    void SetMarked() { m_state |= LCK_MODULE_MARKED; }
    uint32_t IsMarked() const { return m_state & LCK_MODULE_MARKED; }
    void KeepSpawnMatrix();
    void SetLeafTimeScale(float scale);
    void ClearLeafTimeScale();

    // Resource i of the leaf's target list (list 1 for a kind-8 renderer,
    // else list 4); null beyond the list.
    LckElement* GetTarget(uint32_t i) const;
    uint32_t GetTargetCount() const;
    // Resource i of list 1 when the leaf has a kind-0 renderer, else null / 0.
    LckElement* GetModelTarget(uint32_t i) const;
    uint32_t GetModelTargetCount() const;

    // Moves matrix by v by space kind: 0 along its own axes; 1 add to its
    // position; 2 set its position; 3 add v turned from the current camera's
    // axes into world axes; 4 set the position to that. 3 and 4 do nothing
    // without a current camera, other kinds nothing at all.
    static void ApplyTransform(LckMatrix* matrix, int32_t space, const LckVec3* v);

    const LckModuleRecord* Record() const { return m_record; }
    const LckLeafRecord* LeafRecord() const { return m_leafRecord; }
    const void* Data() const { return m_data; }
    LckDataSet* DataSet() const { return m_dataSet; }
    LckEffectContext* EffectContext() const { return m_effect; }
    LckEmitterContext* EmitterContext() const { return m_emitter; }
    LckRenderSlot* Slot() const { return m_slot; }
    uint32_t State() const { return m_state; }
    float Time() const { return m_time; }
    void SetTime(float time) { m_time = time; }
    LckModule* Next() const { return m_next; }
    void SetNext(LckModule* next) { m_next = next; }

protected:
    LckDataSet* m_dataSet;
    const LckModuleRecord* m_record = nullptr;
    const LckLeafRecord* m_leafRecord = nullptr;
    uint32_t m_state = 0;
    float m_time = 0.0f;
    LckModule* m_next = nullptr;
    LckEffectContext* m_effect;
    LckEmitterContext* m_emitter;
    LckRenderSlot* m_slot;
    uint16_t m_word = 0;
    const void* m_data = nullptr;

private:
    bool Held() const;
    const LckResourceList* TargetList(int32_t kind) const;
};

// out = combination of a and b (b null: out) per component: 0 b x a,
// 1 a + b, 2 b - a; other modes leave out unchanged.
void LckColorOp(float out[4], int32_t mode, const float a[4], const float b[4] = nullptr);

// An empty operation module code calls as a placeholder.
void LckNop(...);
