/*
 * Eases one float from key to key, leaving the timing to LckKeyWalk and supplying the keys,
 * targets and value. Start loads key 0, Begin sets the clock the first update consumes, and each
 * Update advances the walk before working out the value. Selecting a key turns the old target into
 * the new starting point. The random channel replaces only the loading of keys, and must be bound
 * to its module before Start, because its draws take their seed from there.
 */
#include "effects/modules/common/lck_eased_channel.h"

#include <cmath>

#include "effects/modules/common/lck_random_draw.h"
#include "effects/runtime/curve/lck_curve.h"

void LckEasedChannel::Start(const LckModKeys& keys, float start) {
    m_keys = keys;
    m_to = start;
    value = start;
    m_stopped = keys.Count() == 0;
    if (!m_stopped) StartWalk();
}

void LckEasedChannel::Begin(float clock, bool catchUp) {
    float elapsed = clock;
    if (catchUp && !m_stopped) {
        float cycle = 0.0f;
        bool allContinue = true;
        for (uint32_t i = 0; i < m_keys.Count(); ++i) {
            bool continues = false;
            cycle += KeyTime(i, &continues);
            allContinue = allContinue && continues;
        }
        // Whole rounds are cut from a late clock, but one is kept so that key 0 is then reached
        // from the last key's value and not from the start value. With durations 10 and 20 and a
        // clock of 75, the elapsed time is 30 + 15 = 45.
        if (allContinue && cycle > 0.0f && cycle < clock) elapsed = cycle + std::fmod(clock, cycle);
    }
    SetElapsed(elapsed);
}

float LckEasedChannel::KeyTime(uint32_t i, bool* continues) const {
    const LckChannelKey* key = m_keys.Key<LckChannelKey>(i);
    *continues = key->continues != 0;
    return key->duration;
}

void LckEasedChannel::Load(uint32_t i) {
    const LckChannelKey* key = m_keys.Key<LckChannelKey>(i);
    m_to = key->value;
    m_easeKind = key->easeKind;
    m_duration = key->duration;
    m_exponent = key->exponent;
    m_easeIn = key->easeIn;
    m_continues = key->continues;
    m_jump = key->jump;
}

LckKeyChoice LckEasedChannel::SelectKey(uint32_t i) {
    m_from = m_to;
    Load(i);
    // Zero or not a number: the value jumps.
    if (m_duration > 0.0f || m_duration < 0.0f) return {m_duration, true};
    value = m_to;
    return {0.0f, false};
}

LckKeyWalk::Step LckEasedChannel::Update(float step, Rule rule) {
    if (m_stopped) return kStopped;
    const Step walked = Advance(rule, step);
    if (walked == kStopped) {
        m_stopped = true;
        value = m_to;
    } else if (walked == kHolding || !(m_duration > 0.0f || m_duration < 0.0f)) {
        value = m_to;
    } else {
        // With a move from 0 to 10, duration 20 and 5 remaining, LckEase is asked about 15 of 20.
        // An answer of 0.75 would give 7.5.
        value = m_from + (m_to - m_from) * LckEase(m_easeKind, Spent(m_duration), m_duration, m_easeIn, m_exponent);
    }
    return walked;
}

bool LckEasedChannel::Jump(int32_t kind, int64_t index) {
    if (m_keys.Count() == 0 || (kind == 0 && m_stopped)) return false;
    const int64_t target = JumpTarget(kind, index);
    if (target < 0) return false;
    // SelectKey copies m_to into m_from, so storing the current value here makes the move begin
    // where the channel stands, without a visible jump.
    m_to = value;
    m_stopped = false;
    JumpTo(uint32_t(target));
    return true;
}

const LckRandomChannelKey* LckRandomChannel::RandomKey(uint32_t i) const {
    return m_keys.Key<LckRandomChannelKey>(i);
}

int32_t LckRandomChannel::Seed() const {
    // The sum is made unsigned so that it wraps instead of overflowing a signed integer.
    return int32_t(uint32_t(LckModRandomSeed(*m_module, m_kind)) + uint32_t(m_offset));
}

float LckRandomChannel::KeyTime(uint32_t i, bool* continues) const {
    *continues = RandomKey(i)->continues != 0;
    return RandomKey(i)->duration[1];
}

void LckRandomChannel::Load(uint32_t i) {
    const LckRandomChannelKey* key = RandomKey(i);
    const int32_t seed = Seed();
    m_duration = LckModRandomDraw(m_kind, seed, 0, key->duration[0], key->duration[1]);
    m_to = LckModRandomDraw(m_kind, seed, 1, key->value[0], key->value[1]);
    m_exponent = LckModRandomDraw(m_kind, seed, 2, key->exponent[0], key->exponent[1]);
    m_easeKind = key->easeKind;
    m_easeIn = key->easeIn;
    m_continues = key->continues;
    // Only the longer driver keys hold a jump index. Reading it from the shorter keys would run
    // past them, and -1 makes events of kind 0 do nothing.
    m_jump = m_keyBytes >= sizeof(LckRandomDriverKey) ? m_keys.Key<LckRandomDriverKey>(i)->jump : -1;
}

void LckRandomChannel::Redraw() {
    if (Stopped()) return;
    const LckRandomChannelKey* key = RandomKey(KeyIndex());
    const int32_t seed = Seed();
    // The old target becomes the starting point while the key's duration and remaining time stay
    // as they are, so a redraw does not disturb the walk.
    m_from = m_to;
    m_to = LckModRandomDraw(m_kind, seed, 1, key->value[0], key->value[1]);
    m_exponent = LckModRandomDraw(m_kind, seed, 2, key->exponent[0], key->exponent[1]);
    if (Remaining() == 0.0f) value = m_to;
}
