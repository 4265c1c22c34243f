// The driver frame and the drivers of one law: constants, rates,
// accelerations, sine swings, their random forms and the batch spread.
#include "effects/modules/driver/lck_driver_modules.h"

#include "effects/modules/common/lck_random_draw.h"
#include "effects/runtime/curve/lck_curve.h"
#include "framework/core/object.h"

// Computes one number per driver and passes it to another module's OnParam. The constructor marks
// the driver so that other drivers skip it, and stops it when its number list has no entries.
// OnBegin then finds the driven module, lets the class set its start value through Begin and
// switches applying on. OnUpdate moves m_value on, and OnApply sends what Passed makes of it. The
// classes may read m_block only while not stopped, since a missing block stops them at
// construction.
LckParamDriver::LckParamDriver(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot,
                               uint32_t tag)
    : LckModFrame(effect, emitter, slot, tag) {
    SetMarked();
    const LckDriverHead* head = CheckedBlock<LckDriverHead>();
    if (head != nullptr) m_numbers = CheckedKeys(head->numbers, sizeof(uint32_t));
    if (m_numbers.Count() == 0) Stop();
}

void LckParamDriver::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    // Passes over a whole run of drivers: with 701, 705 and a translation in a row, both drivers
    // drive the translation.
    m_driven = Next();
    while (m_driven != nullptr && m_driven->IsMarked() != 0) m_driven = m_driven->Next();
    if (m_driven == nullptr) {
        Stop();
        return;
    }
    // Runs after the search, so a driver without a target draws nothing. If Begin itself stops the
    // driver, applying is still set, but OnApply tests IsStopped first.
    Begin();
    SetApplying(true);
}

void LckParamDriver::OnApply(LckMatrix*, float step) {
    if (IsStopped() || !IsApplying() || m_driven == nullptr) return;
    // Worked out once, so every number in the list receives the same value.
    const float v = Passed(step);
    for (uint32_t i = 0; i < m_numbers.Count(); ++i) m_driven->OnParam(int32_t(*m_numbers.Key<uint32_t>(i)), v);
}

LckModSPNR700::LckModSPNR700(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckBlockDriver(effect, emitter, slot, PlMakeTag("SPNR")) {}

LckDriverLaw::LckDriverLaw(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag,
                           bool squared)
    : LckBlockDriver(effect, emitter, slot, tag), m_squared(squared) {}

// The value is computed afresh from the clock, not summed from steps. Factor 4 at time 3 gives 12
// as a rate and 18 as an acceleration.
void LckDriverLaw::OnUpdate(LckMatrix*, float) {
    if (IsStopped()) return;
    const float t = GetTime(int32_t(m_block->timeKind));
    m_value = m_squared ? t * t * 0.5f * m_block->factor : m_block->factor * t;
}

float LckDriverLaw::Passed(float) const {
    return LckWrapValue(m_value, m_block->wrap.low, m_block->wrap.high, int32_t(m_block->wrap.mode));
}

LckModSPAD701::LckModSPAD701(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckDriverLaw(effect, emitter, slot, PlMakeTag("SPAD"), false) {}
LckModSPAC702::LckModSPAC702(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckDriverLaw(effect, emitter, slot, PlMakeTag("SPAC"), true) {}

LckModSPAD703::LckModSPAD703(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckBlockDriver(effect, emitter, slot, PlMakeTag("SPAD")) {}

// The wave works on vectors, so the scalar bounds go in x. Bounds 2 and 6 swing about 4 with
// amplitude 2, whichever comes first.
void LckModSPAD703::Begin() {
    m_wave.Set(m_block->period, {m_block->bound1, 0.0f, 0.0f, 0.0f}, {m_block->bound2, 0.0f, 0.0f, 0.0f});
}

void LckModSPAD703::OnUpdate(LckMatrix*, float) {
    if (IsStopped()) return;
    LckVec3 v;
    m_wave.Value(&v, GetTime(int32_t(m_block->timeKind)), m_block->phase);
    m_value = v.x;
}

LckModSRNR704::LckModSRNR704(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckBlockDriver(effect, emitter, slot, PlMakeTag("SRNR")) {}

void LckModSRNR704::Draw() {
    const int32_t kind = m_block->randomKind;
    m_value = LckModRandomDraw(kind, LckModRandomSeed(*this, kind), 0, m_block->range[0], m_block->range[1]);
}

void LckModSRNR704::OnUpdate(LckMatrix*, float step) {
    if (IsStopped()) return;
    // Begin has already drawn, so the first update keeps that value; kind 3 draws again from the
    // second update on, unless the step is 0.
    if (Redraws(m_block->randomKind, step) && UpdatedOnce()) Draw();
    MarkUpdated();
}

float LckDriverRandomLaw::Draw() const {
    const int32_t kind = m_block->randomKind;
    return LckModRandomDraw(kind, LckModRandomSeed(*this, kind), 0, m_block->range[0], m_block->range[1]);
}

// The running sum in m_value stays unwrapped, so wrapping does not feed back into the next frame's
// addition.
float LckDriverRandomLaw::Passed(float) const {
    return LckWrapValue(m_value, m_block->wrap.low, m_block->wrap.high, int32_t(m_block->wrap.mode));
}

LckModSRAD705::LckModSRAD705(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckDriverRandomLaw(effect, emitter, slot, PlMakeTag("SRAD")) {}

void LckModSRAD705::Begin() {
    m_rate = Draw();
    // Starts at the total the rate would have reached by now: rate 2 at time 5 starts at 10.
    m_value = m_rate * GetTime(int32_t(m_block->timeKind));
}

void LckModSRAD705::OnUpdate(LckMatrix*, float step) {
    if (IsStopped()) return;
    // A new rate counts from this step on; the sum so far is kept.
    if (UpdatedOnce() && Redraws(m_block->randomKind, step)) m_rate = Draw();
    m_value += m_rate * step;
    MarkUpdated();
}

LckModSRAC706::LckModSRAC706(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckDriverRandomLaw(effect, emitter, slot, PlMakeTag("SRAC")) {}

void LckModSRAC706::Begin() {
    m_acceleration = Draw();
    if (m_block->timeKind != 0) {
        const float t = GetTime(int32_t(m_block->timeKind));
        m_value = 0.5f * t * t * m_acceleration;
    }
}

void LckModSRAC706::OnUpdate(LckMatrix*, float step) {
    if (IsStopped()) return;
    if (Redraws(m_block->randomKind, step)) m_acceleration = Draw();
    // Adds the growth worked out by the previous update (0 at first) before the lines below
    // replace it with the growth from t to t + step. With acceleration 2, t 3 and step 1 that is
    // (16 - 9) x 0.5 x 2 = 7, added on the next update.
    m_value += m_increment;
    const float t = GetTime(int32_t(m_block->timeKind));
    m_increment = ((step + t) * (step + t) - t * t) * 0.5f * m_acceleration;
    MarkUpdated();
}

LckModSRSI707::LckModSRSI707(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckBlockDriver(effect, emitter, slot, PlMakeTag("SRSI")) {}

// For kinds 0 and 1 the seed offset picks each quantity's table entry; for kinds 2 and 3 the order
// of the calls decides which generator number each one gets. Changing either changes how the
// effect looks.
void LckModSRSI707::Draw() {
    const int32_t kind = m_block->randomKind;
    const int32_t seed = LckModRandomSeed(*this, kind);
    const float period = LckModRandomDraw(kind, seed, 0, m_block->period[0], m_block->period[1]);
    const float bound2 = LckModRandomDraw(kind, seed, 1, m_block->bound2[0], m_block->bound2[1]);
    const float bound1 = LckModRandomDraw(kind, seed, 2, m_block->bound1[0], m_block->bound1[1]);
    m_phase = LckModRandomDraw(kind, seed, 3, m_block->phase[0], m_block->phase[1]);
    m_wave.Set(period, {bound1, 0.0f, 0.0f, 0.0f}, {bound2, 0.0f, 0.0f, 0.0f});
}

void LckModSRSI707::Compute() {
    LckVec3 v;
    m_wave.Value(&v, GetTime(int32_t(m_block->timeKind)), m_phase);
    m_value = v.x;
}

void LckModSRSI707::Begin() {
    Draw();
    Compute();
}

void LckModSRSI707::OnUpdate(LckMatrix*, float step) {
    if (IsStopped()) return;
    if (UpdatedOnce() && Redraws(m_block->randomKind, step)) Draw();
    Compute();
    MarkUpdated();
}

LckModSPES712::LckModSPES712(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckBlockDriver(effect, emitter, slot, PlMakeTag("SPES")) {}

// Spreads the leaves evenly: with first 0, last 8 and a batch of 5, leaf 1 gets 2 and leaf 4 gets
// 8. A batch of one, or no slot, takes the middle, which also avoids a division by 0. Passed then
// multiplies by the step, so what is handed on is a rate's share of the frame.
void LckModSPES712::Begin() {
    const uint32_t n = Slot() != nullptr ? Slot()->batchSize : 0;
    const uint32_t i = Slot() != nullptr ? Slot()->batchIndex : 0;
    const float first = m_block->first, last = m_block->last;
    m_value = n > 1 ? first + float(i) * (last - first) / float(n - 1) : (first + last) * 0.5f;
}

LCK_MODULE_ENTRY_DEFINE(LckModSPNR700)
LCK_MODULE_ENTRY_DEFINE(LckModSPAD701)
LCK_MODULE_ENTRY_DEFINE(LckModSPAC702)
LCK_MODULE_ENTRY_DEFINE(LckModSPAD703)
LCK_MODULE_ENTRY_DEFINE(LckModSRNR704)
LCK_MODULE_ENTRY_DEFINE(LckModSRAD705)
LCK_MODULE_ENTRY_DEFINE(LckModSRAC706)
LCK_MODULE_ENTRY_DEFINE(LckModSRSI707)
LCK_MODULE_ENTRY_DEFINE(LckModSPES712)
