// Scale laws (40, 41, 43 to 47).
#include "effects/modules/scale/lck_scale_modules.h"

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/modules/common/lck_random_draw.h"
#include "effects/modules/rotation/lck_range_draws.h"
#include "framework/core/object.h"

namespace {

// 1 + v x s per component.
LckVec3 ScaleFromOne(const LckVec3& v, float s) { return {1.0f + v.x * s, 1.0f + v.y * s, 1.0f + v.z * s, 0.0f}; }

}  // namespace

// t is passed on as given, with no clamp here.
void LckScaleModule::LerpGoal(Goal* out, const Goal& from, const Goal& to, float t) {
    LckVecLerp(out, &from, &to, t);
}

LckModMSNO40::LckModMSNO40(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckScaleModule(effect, emitter, slot, PlMakeTag("MSNO")), m_block(CheckedBlock<LckTripleBlock>()) {}

// Without a block the module is not set applying and the held factors stay at 1.
void LckModMSNO40::OnBegin(LckMatrix*, float) {
    if (m_block != nullptr) SetApplying(true);
}

void LckModMSNO40::OnUpdate(LckMatrix*, float step) {
    if (m_block == nullptr) return;
    // Reloading the block's value first keeps the product with step from compounding: a value of 2
    // at step 0.5 gives 1 at every update.
    m_held = LckKeyedTriple(m_block->value);
    m_held.Scale(step);
}

LckModMSAD41::LckModMSAD41(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckScaleModule(effect, emitter, slot, PlMakeTag("MSAD")), m_block(CheckedBlock<LckRateBlock>()) {}

void LckModMSAD41::OnBegin(LckMatrix*, float) {
    if (m_block != nullptr) SetApplying(true);
}

// The factors are worked out afresh from the time, so no error builds up and step is not needed: a
// rate of 0.5 at time 10 gives 1 + 5 = 6.
void LckModMSAD41::OnUpdate(LckMatrix*, float) {
    if (m_block != nullptr) m_held = ScaleFromOne(LckKeyedTriple(m_block->rate), GetTime(m_block->timeKind));
}

LckModSRNO43::LckModSRNO43(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckScaleModule(effect, emitter, slot, PlMakeTag("SRNO")), m_block(CheckedBlock<LckScaleRandomBlock>()) {}

void LckModSRNO43::Draw() {
    const int32_t kind = m_block->randomKind;
    m_drawn = LckModDrawTriple(kind, LckModRandomSeed(*this, kind), m_block->min, m_block->max, m_block->uniform != 0);
}

// The draw must come before the first OnUpdate, which uses m_drawn without drawing.
void LckModSRNO43::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    Draw();
    SetApplying(true);
}

void LckModSRNO43::OnUpdate(LckMatrix*, float step) {
    if (m_block == nullptr) return;
    // Kind 3 draws again at each update after the first, except at step 0, where the last draw is
    // held. Other kinds keep the draw from OnBegin.
    if (m_block->randomKind == 3 && UpdatedOnce() && step != 0.0f) Draw();
    m_held = m_drawn;
    m_held.Scale(step);
    MarkUpdated();
}

LckModSRAD44::LckModSRAD44(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckScaleModule(effect, emitter, slot, PlMakeTag("SRAD")), m_block(CheckedBlock<LckScaleRandomLawBlock>()) {}

void LckModSRAD44::Draw() {
    const int32_t kind = m_block->randomKind;
    m_drawn = LckModDrawTriple(kind, LckModRandomSeed(*this, kind), m_block->min, m_block->max, m_block->uniform != 0);
}

// Starts the factors where the drawn rate would have brought them by now, so a module that begins
// late does not start from 1: rate 0.5 at time 4 gives 3.
void LckModSRAD44::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    Draw();
    m_held = ScaleFromOne(m_drawn, GetTime(m_block->timeKind));
    SetApplying(true);
}

void LckModSRAD44::OnUpdate(LckMatrix*, float step) {
    if (m_block == nullptr) return;
    // The first update leaves the value from OnBegin as it is; later ones add rate x step, so 3
    // becomes 3.5 at rate 0.5 and step 1. A new draw changes only the growth from here on, not
    // what has already been added.
    if (UpdatedOnce()) {
        if (m_block->randomKind == 3 && step != 0.0f) Draw();
        m_held.AddXyz(m_drawn.x * step, m_drawn.y * step, m_drawn.z * step);
    }
    MarkUpdated();
}

LckModSRAX45::LckModSRAX45(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckScaleModule(effect, emitter, slot, PlMakeTag("SRAX")), m_block(CheckedBlock<LckScaleRandomLawBlock>()) {}

void LckModSRAX45::Draw() {
    const int32_t kind = m_block->randomKind;
    m_drawn = LckModDrawTriple(kind, LckModRandomSeed(*this, kind), m_block->min, m_block->max, m_block->uniform != 0);
}

void LckModSRAX45::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    Draw();
    // With time kind 0 the held factors are left as they were, at 1 on a first begin. Otherwise
    // they start at 1 + a x t x t / 2: a = 2 at t = 3 gives 10.
    if (m_block->timeKind != 0) {
        const float t = GetTime(m_block->timeKind);
        m_held = ScaleFromOne(m_drawn, t * t * 0.5f);
    }
    SetApplying(true);
}

// Each update adds the displacement worked out by the one before, then prepares the next, so the
// factors run one update behind the prepared step. The first update only prepares.
void LckModSRAX45::OnUpdate(LckMatrix*, float step) {
    if (m_block == nullptr) return;
    if (UpdatedOnce()) {
        // The stored displacement still comes from the former draw, so a new draw reaches the
        // factors one update later.
        if (m_block->randomKind == 3 && step != 0.0f) Draw();
        m_held.Add(m_displacement);
    }
    const float t = GetTime(m_block->timeKind);
    m_displacement = m_drawn;
    // The exact growth of t x t / 2 over the step, not rate x step, so the sum stays on the curve
    // for uneven steps. With a = 2, t = 3 and step 1 it is 2 x (16 - 9) / 2 = 7, and 10 + 7 = 17
    // equals 1 + 2 x 16 / 2.
    m_displacement.Scale(((t + step) * (t + step) - t * t) * 0.5f);
    MarkUpdated();
}

LckModMSSI46::LckModMSSI46(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckScaleModule(effect, emitter, slot, PlMakeTag("MSSI")), m_block(CheckedBlock<LckSineBlock>()) {}

void LckModMSSI46::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    const float* b = m_block->bounds;
    // Even entries of bounds are bound 1 and odd ones bound 2, for x, y and z in turn. The wave is
    // set up only here; OnUpdate just reads it at the current time.
    m_wave.Set(m_block->period, {b[0], b[2], b[4], 0.0f}, {b[1], b[3], b[5], 0.0f});
    SetApplying(true);
}

void LckModMSSI46::OnUpdate(LckMatrix*, float) {
    if (m_block != nullptr) m_wave.Value(&m_held, GetTime(m_block->timeKind), m_block->phase);
}

LckModSRSI47::LckModSRSI47(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckScaleModule(effect, emitter, slot, PlMakeTag("SRSI")), m_block(CheckedBlock<LckScaleRandomSineBlock>()) {}

// Replaces period, bounds and phase together, so a new draw can make the factors jump.
void LckModSRSI47::Draw() {
    const int32_t kind = m_block->randomKind;
    LckModDrawWave(&m_wave, &m_phase, kind, LckModRandomSeed(*this, kind), m_block->period, m_block->bounds,
                   m_block->phase, m_block->uniform != 0);
}

void LckModSRSI47::OnBegin(LckMatrix*, float) {
    if (m_block == nullptr) return;
    Draw();
    // Fills the held factors at once, because the first OnUpdate only marks itself done and does
    // not read the wave.
    m_wave.Value(&m_held, GetTime(m_block->timeKind), m_phase);
    SetApplying(true);
}

void LckModSRSI47::OnUpdate(LckMatrix*, float step) {
    if (m_block == nullptr) return;
    if (UpdatedOnce()) {
        if (m_block->randomKind == 3 && step != 0.0f) Draw();
        m_wave.Value(&m_held, GetTime(m_block->timeKind), m_phase);
    }
    MarkUpdated();
}

LCK_MODULE_ENTRY_DEFINE(LckModMSNO40)
LCK_MODULE_ENTRY_DEFINE(LckModMSAD41)
LCK_MODULE_ENTRY_DEFINE(LckModSRNO43)
LCK_MODULE_ENTRY_DEFINE(LckModSRAD44)
LCK_MODULE_ENTRY_DEFINE(LckModSRAX45)
LCK_MODULE_ENTRY_DEFINE(LckModMSSI46)
LCK_MODULE_ENTRY_DEFINE(LckModSRSI47)
