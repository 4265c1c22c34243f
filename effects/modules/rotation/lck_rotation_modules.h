// Rotation modules: three angles in 16-bit units (32-bit integers, only the
// low 16 bits count) that turn the leaf about its own axes right after each
// update: M becomes M x Rz x Ry x Rx, so a point turns about x, then y,
// then z, and the position stays. Degrees of the data become units by
// x 182.04445 truncated per component; integrating classes add the
// truncated increments. 31 clears the leaf's rotation and scale instead.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_matrix.h"
#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/common/lck_module_wave.h"
#include "effects/modules/rotation/lck_held_value_module.h"
#include "effects/modules/rotation/lck_keyed_walks.h"
#include "effects/modules/rotation/lck_rotation_blocks.h"

// Angles units of degrees x scale, per component.
LckAngles LckModAnglesOf(const LckVec3& degrees, float scale = 1.0f);
// a + b per component, wrapping.
void LckModAddAngles(LckAngles* a, const LckAngles& b);

class LckRotationModule : public LckHeldValueModule<LckAngles, LckMtxRotateVec> {
public:
    const LckAngles& Angles() const { return m_held; }

    // What the keyed walks (lck_keyed_walks.h) work on: goals become angles,
    // eased in integers; a rate adds its truncated step.
    using Goal = LckAngles;
    static Goal GoalOf(const LckVec3& degrees) { return LckModAnglesOf(degrees); }
    static void LerpGoal(Goal* out, const Goal& from, const Goal& to, float t);
    Goal& Current() { return m_held; }
    void AddRate(const LckVec3& degrees, float step);

protected:
    LckRotationModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag,
                      bool applyWhileStopped = true)
        : LckHeldValueModule(effect, emitter, slot, tag, applyWhileStopped, {0, 0, 0, 0}) {}
};

class LckModMRNO20 : public LckRotationModule {
public:
    static constexpr uint32_t kTypeId = 20;
    LckModMRNO20(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    const LckTripleBlock* m_block;
};

class LckModMRAD21 : public LckRotationModule {
public:
    static constexpr uint32_t kTypeId = 21;
    LckModMRAD21(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    const LckRateBlock* m_block;
};

class LckModMRAX22 : public LckRotationModule {
public:
    static constexpr uint32_t kTypeId = 22;
    LckModMRAX22(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    const LckRateBlock* m_block;
    LckAngles m_stepAngles = {0, 0, 0, 0};
};

class LckModRRNO23 : public LckRotationModule {
public:
    static constexpr uint32_t kTypeId = 23;
    LckModRRNO23(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    void Draw();
    const LckRotRandomBlock* m_block;
    LckVec3 m_drawn = {0.0f, 0.0f, 0.0f, 0.0f};
};

class LckModRRAD24 : public LckRotationModule {
public:
    static constexpr uint32_t kTypeId = 24;
    LckModRRAD24(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    void Draw();
    const LckRotRandomLawBlock* m_block;
    LckVec3 m_drawn = {0.0f, 0.0f, 0.0f, 0.0f};
};

class LckModRRAX25 : public LckRotationModule {
public:
    static constexpr uint32_t kTypeId = 25;
    LckModRRAX25(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    void Draw();
    const LckRotRandomLawBlock* m_block;
    LckVec3 m_stepDegrees = {0.0f, 0.0f, 0.0f, 0.0f};
    LckVec3 m_drawn = {0.0f, 0.0f, 0.0f, 0.0f};
};

class LckModMRSI26 : public LckRotationModule {
public:
    static constexpr uint32_t kTypeId = 26;
    LckModMRSI26(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    const LckSineBlock* m_block;
    LckModWave m_wave;
};

class LckModRRSI27 : public LckRotationModule {
public:
    static constexpr uint32_t kTypeId = 27;
    LckModRRSI27(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

private:
    void Draw();
    void Compute();
    const LckRotRandomSineBlock* m_block;
    LckModWave m_wave;
    float m_phase = 0.0f;
};

// Goal angles eased from key to key in integers (350 to 10 degrees turns
// back through 180); keeps applying its last angles once stopped.
class LckModMRGO28 : public LckGoalWalkModule<LckRotationModule> {
public:
    static constexpr uint32_t kTypeId = 28;
    LckModMRGO28(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
};

class LckModMRGO29 : public LckRandomGoalWalkModule<LckRotationModule, LckRotRandomKeyedBlock> {
public:
    static constexpr uint32_t kTypeId = 29;
    LckModMRGO29(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
};

// Angular rates eased from key to key, adding trunc(rate x step x k) each
// update.
class LckModMSAG30 : public LckRateWalkModule<LckRotationModule> {
public:
    static constexpr uint32_t kTypeId = 30;
    LckModMSAG30(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
};

class LckModMRER31 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 31;
    LckModMRER31(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    void OnUpdate(LckMatrix* matrix, float step) override;
};
