// Rotation laws (20 to 27) and the rotation clear (31).
#include "effects/modules/rotation/lck_rotation_modules.h"

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/modules/common/lck_random_draw.h"
#include "effects/modules/rotation/lck_range_draws.h"
#include "framework/core/object.h"

namespace {

LckVec3 RotScaled(const LckVec3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }

// a x ((T + s)^2 - T^2) / 2: what an acceleration adds over the next step.
LckVec3 RotStepDisplacement(const LckVec3& a, float t, float s) {
    // For an acceleration of 4, t = 2 and s = 1 this gives 4 x (9 - 4) / 2 = 10.
    return RotScaled(a, ((t + s) * (t + s) - t * t) * 0.5f);
}

}  // namespace

// The scale is applied in floating-point degrees before the conversion to integer units, so each
// component is rounded once.
LckAngles LckModAnglesOf(const LckVec3& degrees, float scale) {
    return {LckModDegToAngle(degrees.x * scale), LckModDegToAngle(degrees.y * scale),
            LckModDegToAngle(degrees.z * scale), 0};
}

void LckModAddAngles(LckAngles* a, const LckAngles& b) {
    // Unsigned addition makes overflow wrap, where signed overflow would be undefined. A full turn
    // of 65536 units divides 2^32 evenly, so wrapping does not change the direction.
    a->x = int32_t(uint32_t(a->x) + uint32_t(b.x));
    a->y = int32_t(uint32_t(a->y) + uint32_t(b.y));
    a->z = int32_t(uint32_t(a->z) + uint32_t(b.z));
}

void LckRotationModule::LerpGoal(Goal* out, const Goal& from, const Goal& to, float t) {
    LckIVecLerp(out, &from, &to, t);
}

void LckRotationModule::AddRate(const LckVec3& degrees, float step) {
    // A rate of 90 with a step of 0.5 adds 45 degrees, about 8192 units.
    LckModAddAngles(&m_held, LckModAnglesOf(degrees, step));
}

LckModMRNO20::LckModMRNO20(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckRotationModule(effect, emitter, slot, PlMakeTag("MRNO")), m_block(CheckedBlock<LckTripleBlock>()) {}

void LckModMRNO20::OnBegin(LckMatrix*, float) {
    if (m_block != nullptr) SetApplying(true);
}

void LckModMRNO20::OnUpdate(LckMatrix*, float step) {
    // The value is replaced, not summed: m_held is just this step's share of the turn, so 90 at a
    // step of 0.5 applies 45 degrees.
    if (m_block != nullptr) m_held = LckModAnglesOf(LckKeyedTriple(m_block->value), step);
}

LckModMRAD21::LckModMRAD21(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckRotationModule(effect, emitter, slot, PlMakeTag("MRAD")), m_block(CheckedBlock<LckRateBlock>()) {}

void LckModMRAD21::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    // Starts at the angle the rate would have reached by now on the chosen clock: 10 at time 3
    // begins at 30 degrees.
    m_held = LckModAnglesOf(LckKeyedTriple(m_block->rate), GetTime(m_block->timeKind));
    SetApplying(true);
}

void LckModMRAD21::OnUpdate(LckMatrix*, float step) {
    if (m_block == nullptr) return;
    // The first update adds nothing, because OnBegin has already set the angle for the current
    // time.
    if (UpdatedOnce()) LckModAddAngles(&m_held, LckModAnglesOf(LckKeyedTriple(m_block->rate), step));
    MarkUpdated();
}

LckModMRAX22::LckModMRAX22(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckRotationModule(effect, emitter, slot, PlMakeTag("MRAX")), m_block(CheckedBlock<LckRateBlock>()) {}

void LckModMRAX22::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    // With a clock kind other than 0 the start takes in the time already spent: an acceleration of
    // 4 at time 3 begins at 4 x 9 / 2 = 18 degrees. Kind 0 leaves m_held as it is.
    if (m_block->timeKind != 0) {
        const float t = GetTime(m_block->timeKind);
        m_held = LckModAnglesOf(LckKeyedTriple(m_block->rate), t * t * 0.5f);
    }
    SetApplying(true);
}

void LckModMRAX22::OnUpdate(LckMatrix*, float step) {
    if (m_block == nullptr) return;
    // Adds what the previous update prepared, then prepares the next share. Reversing the two
    // lines would put the angle one step ahead of the clock. With 18 degrees held at time 3,
    // acceleration 4 and step 1, the prepared share is 14, and 32 is the exact value at time 4.
    LckModAddAngles(&m_held, m_stepAngles);
    m_stepAngles = LckModAnglesOf(RotStepDisplacement(LckKeyedTriple(m_block->rate), GetTime(m_block->timeKind), step));
}

LckModRRNO23::LckModRRNO23(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckRotationModule(effect, emitter, slot, PlMakeTag("RRNO")), m_block(CheckedBlock<LckRotRandomBlock>()) {}

void LckModRRNO23::Draw() {
    const int32_t kind = m_block->randomKind;
    // The degrees are kept in m_drawn unscaled, so OnUpdate can apply a new step to the same draw
    // each time.
    m_drawn = LckModDrawTriple(kind, LckModRandomSeed(*this, kind), m_block->min, m_block->max);
}

void LckModRRNO23::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    Draw();
    SetApplying(true);
}

void LckModRRNO23::OnUpdate(LckMatrix*, float step) {
    if (m_block == nullptr) return;
    // Only kind 3 draws again. The first update uses the draw made in OnBegin, and a zero step
    // keeps the last one.
    if (m_block->randomKind == 3 && UpdatedOnce() && step != 0.0f) Draw();
    m_held = LckModAnglesOf(m_drawn, step);
    MarkUpdated();
}

LckModRRAD24::LckModRRAD24(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckRotationModule(effect, emitter, slot, PlMakeTag("RRAD")), m_block(CheckedBlock<LckRotRandomLawBlock>()) {}

void LckModRRAD24::Draw() {
    const int32_t kind = m_block->randomKind;
    m_drawn = LckModDrawTriple(kind, LckModRandomSeed(*this, kind), m_block->min, m_block->max);
}

void LckModRRAD24::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    Draw();
    // The drawn rate is also applied to the time already on the clock, as if it had held from the
    // start.
    m_held = LckModAnglesOf(m_drawn, GetTime(m_block->timeKind));
    SetApplying(true);
}

void LckModRRAD24::OnUpdate(LckMatrix*, float step) {
    if (m_block == nullptr) return;
    if (UpdatedOnce()) {
        // A redraw changes the rate from this step on; the angle summed so far is kept, so the
        // rotation changes speed without jumping.
        if (m_block->randomKind == 3 && step != 0.0f) Draw();
        LckModAddAngles(&m_held, LckModAnglesOf(m_drawn, step));
    }
    MarkUpdated();
}

LckModRRAX25::LckModRRAX25(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckRotationModule(effect, emitter, slot, PlMakeTag("RRAX")), m_block(CheckedBlock<LckRotRandomLawBlock>()) {}

void LckModRRAX25::Draw() {
    const int32_t kind = m_block->randomKind;
    m_drawn = LckModDrawTriple(kind, LckModRandomSeed(*this, kind), m_block->min, m_block->max);
}

void LckModRRAX25::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    Draw();
    // Needs the draw made just above, since the starting angle comes from the drawn acceleration.
    if (m_block->timeKind != 0) {
        const float t = GetTime(m_block->timeKind);
        m_held = LckModAnglesOf(m_drawn, t * t * 0.5f);
    }
    SetApplying(true);
}

void LckModRRAX25::OnUpdate(LckMatrix*, float step) {
    if (m_block == nullptr) return;
    if (UpdatedOnce()) {
        // The share added next was worked out in the last update from the earlier draw. A new
        // acceleration therefore shows only in the share prepared below, one update later.
        if (m_block->randomKind == 3 && step != 0.0f) Draw();
        LckModAddAngles(&m_held, LckModAnglesOf(m_stepDegrees));
    }
    // Runs on the first update too, which adds nothing itself but has to leave a share for the
    // second. It is held in degrees and converted only when added.
    m_stepDegrees = RotStepDisplacement(m_drawn, GetTime(m_block->timeKind), step);
    MarkUpdated();
}

LckModMRSI26::LckModMRSI26(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckRotationModule(effect, emitter, slot, PlMakeTag("MRSI")), m_block(CheckedBlock<LckSineBlock>()) {}

void LckModMRSI26::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    const float* b = m_block->bounds;
    // The bounds lie in pairs per axis, so the even entries form one limit vector and the odd
    // entries the other.
    m_wave.Set(m_block->period, {b[0], b[2], b[4], 0.0f}, {b[1], b[3], b[5], 0.0f});
    SetApplying(true);
}

void LckModMRSI26::OnUpdate(LckMatrix*, float) {
    if (m_block == nullptr) return;
    LckVec3 degrees;
    // The angle depends on the clock alone and is not accumulated, so a zero step or a skipped
    // update leaves no lasting error.
    m_wave.Value(&degrees, GetTime(m_block->timeKind), m_block->phase);
    m_held = LckModAnglesOf(degrees);
}

LckModRRSI27::LckModRRSI27(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckRotationModule(effect, emitter, slot, PlMakeTag("RRSI")), m_block(CheckedBlock<LckRotRandomSineBlock>()) {}

void LckModRRSI27::Draw() {
    const int32_t kind = m_block->randomKind;
    // Fills both m_wave and m_phase, so it must run before Compute, which reads the two.
    LckModDrawWave(&m_wave, &m_phase, kind, LckModRandomSeed(*this, kind), m_block->period, m_block->bounds,
                   m_block->phase);
}

void LckModRRSI27::Compute() {
    LckVec3 degrees;
    // Uses the drawn m_phase; the block's own phase is only an input to Draw.
    m_wave.Value(&degrees, GetTime(m_block->timeKind), m_phase);
    m_held = LckModAnglesOf(degrees);
}

void LckModRRSI27::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    Draw();
    Compute();
    SetApplying(true);
}

void LckModRRSI27::OnUpdate(LckMatrix*, float step) {
    if (m_block == nullptr) return;
    // The first update keeps the value OnBegin computed. Later ones recompute it, from a new wave
    // if the kind is 3 and time has passed.
    if (UpdatedOnce()) {
        if (m_block->randomKind == 3 && step != 0.0f) Draw();
        Compute();
    }
    MarkUpdated();
}

LckModMRER31::LckModMRER31(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MRER")) {}

void LckModMRER31::OnUpdate(LckMatrix* matrix, float) {
    // Works on the matrix directly and holds no value, so it clears the rotation present at this
    // moment; a rotation applied afterwards is unaffected.
    if (matrix != nullptr && !IsStopped()) LckMtxResetRotation(matrix, nullptr);
}

LCK_MODULE_ENTRY_DEFINE(LckModMRNO20)
LCK_MODULE_ENTRY_DEFINE(LckModMRAD21)
LCK_MODULE_ENTRY_DEFINE(LckModMRAX22)
LCK_MODULE_ENTRY_DEFINE(LckModRRNO23)
LCK_MODULE_ENTRY_DEFINE(LckModRRAD24)
LCK_MODULE_ENTRY_DEFINE(LckModRRAX25)
LCK_MODULE_ENTRY_DEFINE(LckModMRSI26)
LCK_MODULE_ENTRY_DEFINE(LckModRRSI27)
LCK_MODULE_ENTRY_DEFINE(LckModMRER31)
