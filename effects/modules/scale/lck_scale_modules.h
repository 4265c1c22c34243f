// Scale modules: three factors that stretch the leaf's own axes right after
// each update (the axis rows multiplied, the position kept); and the camera
// view-angle module (550), filed with them, which sets the current camera's
// view angle from the values a parameter driver feeds it each frame.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/common/lck_module_wave.h"
#include "effects/modules/rotation/lck_rotation_modules.h"
#include "effects/modules/scale/lck_scale_blocks.h"

class LckScaleModule : public LckHeldValueModule<LckVec3, LckMtxScaleBy> {
public:
    const LckVec3& Value() const { return m_held; }

    // What the keyed walks (lck_keyed_walks.h) work on: goals are factors,
    // eased as floats; a rate adds rate x step.
    using Goal = LckVec3;
    static Goal GoalOf(const LckVec3& factors) { return factors; }
    static void LerpGoal(Goal* out, const Goal& from, const Goal& to, float t);
    Goal& Current() { return m_held; }
    void AddRate(const LckVec3& rate, float step) { m_held.AddXyz(rate.x * step, rate.y * step, rate.z * step); }

protected:
    LckScaleModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag,
                   bool applyWhileStopped = true)
        : LckHeldValueModule(effect, emitter, slot, tag, applyWhileStopped, {1.0f, 1.0f, 1.0f, 0.0f}) {}
};

class LckModMSNO40 : public LckScaleModule {
public:
    static constexpr uint32_t kTypeId = 40;
    LckModMSNO40(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    const LckTripleBlock* m_block;
};

class LckModMSAD41 : public LckScaleModule {
public:
    static constexpr uint32_t kTypeId = 41;
    LckModMSAD41(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    const LckRateBlock* m_block;
};

class LckModSRNO43 : public LckScaleModule {
public:
    static constexpr uint32_t kTypeId = 43;
    LckModSRNO43(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    void Draw();
    const LckScaleRandomBlock* m_block;
    LckVec3 m_drawn = {1.0f, 1.0f, 1.0f, 0.0f};
};

class LckModSRAD44 : public LckScaleModule {
public:
    static constexpr uint32_t kTypeId = 44;
    LckModSRAD44(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    void Draw();
    const LckScaleRandomLawBlock* m_block;
    LckVec3 m_drawn = {0.0f, 0.0f, 0.0f, 0.0f};
};

class LckModSRAX45 : public LckScaleModule {
public:
    static constexpr uint32_t kTypeId = 45;
    LckModSRAX45(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    void Draw();
    const LckScaleRandomLawBlock* m_block;
    LckVec3 m_displacement = {0.0f, 0.0f, 0.0f, 0.0f};
    LckVec3 m_drawn = {0.0f, 0.0f, 0.0f, 0.0f};
};

class LckModMSSI46 : public LckScaleModule {
public:
    static constexpr uint32_t kTypeId = 46;
    LckModMSSI46(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    const LckSineBlock* m_block;
    LckModWave m_wave;
};

class LckModSRSI47 : public LckScaleModule {
public:
    static constexpr uint32_t kTypeId = 47;
    LckModSRSI47(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    void Draw();
    const LckScaleRandomSineBlock* m_block;
    LckModWave m_wave;
    float m_phase = 0.0f;
};

inline bool LckKeyedUniform(const LckScaleRandomKeyedBlock& block) { return block.uniform != 0; }

// Goal factors eased from key to key, from (1, 1, 1).
class LckModMSGO48 : public LckGoalWalkModule<LckScaleModule> {
public:
    static constexpr uint32_t kTypeId = 48;
    LckModMSGO48(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
};

class LckModMSGO49 : public LckRandomGoalWalkModule<LckScaleModule, LckScaleRandomKeyedBlock> {
public:
    static constexpr uint32_t kTypeId = 49;
    LckModMSGO49(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
};

// Rates eased from key to key (the first move from (1, 1, 1)) integrated
// into factors that start at 0: the leaf grows from nothing.
class LckModMSAG50 : public LckRateWalkModule<LckScaleModule> {
public:
    static constexpr uint32_t kTypeId = 50;
    LckModMSAG50(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
};

class LckModMSCP550 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 550;
    LckModMSCP550(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    // Writes trunc(sum x 182.04445) into the current camera's view angle and
    // marks it changed.
    void OnUpdate(LckMatrix* matrix, float step) override;
    // Parameter 0 adds to this frame's sum.
    void OnParam(int32_t index, float value) override;
    void OnStep() override;

private:
    float m_accumulator = 0.0f;
};
