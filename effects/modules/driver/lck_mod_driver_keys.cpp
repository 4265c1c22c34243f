// The keyed drivers: eased values (708), eased rates summed (709), a spline
// through timed keys (710) and keys drawn from ranges (711).
#include <new>

#include "effects/modules/driver/lck_driver_modules.h"
#include "framework/core/object.h"

// Plays a driver's value from a list of timed keys. A driver stops at construction when its
// channel reports itself stopped or it has fewer than two spline keys; the constructors test
// IsStopped before they read m_block, which may be null. Begin sets the channel to the block's
// clock or builds the spline. OnUpdate then advances the channel by the step, while the spline is
// evaluated at the clock itself. The channel drivers also turn events into jumps.
LckDriverKeyed::LckDriverKeyed(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot,
                               uint32_t tag)
    : LckBlockDriver(effect, emitter, slot, tag) {
    if (IsStopped()) return;
    m_channel.Start(CheckedKeys(m_block->keys, sizeof(LckChannelKey)), 0.0f);
    if (m_channel.Stopped()) Stop();
}

void LckDriverKeyed::OnEvent(int32_t kind, uintptr_t word) {
    if (IsStopped()) return;
    // Takes the low 32 bits as a signed number, so 0xFFFFFFFF becomes -1 whatever the pointer
    // width.
    m_channel.Jump(kind, int64_t(int32_t(uint32_t(word))));
}

LckModSPGL708::LckModSPGL708(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckDriverKeyed(effect, emitter, slot, PlMakeTag("SPGL")) {}

void LckModSPGL708::OnUpdate(LckMatrix*, float step) {
    if (IsStopped()) return;
    if (m_channel.Update(step, LckKeyWalk::kStopWithoutTime) == LckKeyWalk::kStopped) Stop();
    m_value = m_channel.value;
}

LckModSPAG709::LckModSPAG709(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckDriverKeyed(effect, emitter, slot, PlMakeTag("SPAG")) {}

void LckModSPAG709::OnUpdate(LckMatrix*, float step) {
    if (IsStopped()) return;
    // Returns before the addition when the walk stops, so the total stays as it was; 708 takes the
    // channel's value even then.
    if (m_channel.Update(step, LckKeyWalk::kStopWhenBack) == LckKeyWalk::kStopped) {
        Stop();
        return;
    }
    m_value += m_channel.value * step;
}

LckModSPSP710::LckModSPSP710(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckBlockDriver(effect, emitter, slot, PlMakeTag("SPSP")) {
    if (!IsStopped()) m_keys = CheckedKeys(m_block->keys, sizeof(LckDriverSplineKey));
    if (m_keys.Count() < 2) Stop();
}

void LckModSPSP710::Begin() {
    const uint32_t n = m_keys.Count();
    LckSplineKey* keys = new (std::nothrow) LckSplineKey[n]();
    if (keys == nullptr) {
        Stop();
        return;
    }
    float time = 0.0f;
    // A key's time is the sum of the spans before it: spans 10 and 20 put three keys at 0, 10 and
    // 30, and the last key's own span has no effect.
    for (uint32_t i = 0; i < n; ++i) {
        const LckDriverSplineKey* k = m_keys.Key<LckDriverSplineKey>(i);
        LckSplineKey::Set(&keys[i], time, k->value, 0.0f, 0.0f, k->tension, k->continuity, k->bias, k->easeIn,
                          k->easeOut);
        time += k->span;
    }
    m_spline.SetKeys(keys, int32_t(n));
    // Freed at once, so the spline must not refer to this array afterwards.
    delete[] keys;
}

void LckModSPSP710::OnUpdate(LckMatrix*, float) {
    if (IsStopped()) return;
    float y = 0.0f, z = 0.0f;
    m_spline.Evaluate(GetTime(int32_t(m_block->timeKind)), &m_value, &y, &z);
}

LckModSPRG711::LckModSPRG711(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckBlockDriver(effect, emitter, slot, PlMakeTag("SPRG")) {
    if (IsStopped()) return;
    // Bind and Start must be given the size of the same record type.
    m_channel.Bind(this, m_block->randomKind, 0, sizeof(LckRandomDriverKey));
    m_channel.Start(CheckedKeys(m_block->keys, sizeof(LckRandomDriverKey)), 0.0f);
    if (m_channel.Stopped()) Stop();
}

void LckModSPRG711::OnUpdate(LckMatrix*, float step) {
    if (IsStopped()) return;
    // Redrawing comes before Update, so this frame's value already uses the new draws; the first
    // update does not redraw.
    if (UpdatedOnce() && Redraws(m_block->randomKind, step)) m_channel.Redraw();
    MarkUpdated();
    if (m_channel.Update(step, LckKeyWalk::kStopWithoutTime) == LckKeyWalk::kStopped) Stop();
    m_value = m_channel.value;
}

void LckModSPRG711::OnEvent(int32_t kind, uintptr_t word) {
    if (IsStopped()) return;
    m_channel.Jump(kind, int64_t(int32_t(uint32_t(word))));
}

LCK_MODULE_ENTRY_DEFINE(LckModSPGL708)
LCK_MODULE_ENTRY_DEFINE(LckModSPAG709)
LCK_MODULE_ENTRY_DEFINE(LckModSPSP710)
LCK_MODULE_ENTRY_DEFINE(LckModSPRG711)
