/*
 * Moves through timed keys by spending elapsed time, while the derived class supplies the key
 * data. Selecting a key sets the remaining time that Advance uses up. The time passed to Advance
 * is spent by the following call, not the current one.
 */
#include "effects/modules/common/lck_key_walk.h"

#include <cmath>

void LckKeyWalk::Select(uint32_t i) {
    m_index = i;
    m_remaining = SelectKey(i).duration;
}

void LckKeyWalk::StartWalk() {
    m_elapsed = 0.0f;
    if (KeyCount() != 0) Select(0);
}

LckKeyWalk::Step LckKeyWalk::Advance(Rule rule, float nextElapsed) {
    const uint32_t count = KeyCount();
    if (count == 0) return kStopped;
    const uint32_t start = m_index;
    bool timed = false;
    float round = 0.0f;  // time of the keys passed since the start
    // With durations 10 and 20 and 12 elapsed, key 0 is passed and key 1 is left with 18
    // remaining.
    while (m_elapsed >= m_remaining) {
        if (!KeyContinues()) return kHolding;
        m_elapsed -= m_remaining;
        round += m_remaining;
        m_index = m_index + 1 < count ? m_index + 1 : 0;
        const LckKeyChoice choice = SelectKey(m_index);
        m_remaining = choice.duration;
        timed = timed || choice.timed;
        if (m_index != start) continue;
        // A round without usable time would never use up the clock, so stopping here keeps the
        // loop finite.
        if (rule == kStopWhenBack || !timed || !(round > 0.0f) || !std::isfinite(round)) return kStopped;
        // A clock many rounds ahead goes round once, not round by round.
        m_elapsed = std::fmod(m_elapsed, round);
        round = 0.0f;
    }
    m_remaining -= m_elapsed;
    m_elapsed = nextElapsed;
    return kMoving;
}

int64_t LckKeyWalk::JumpTarget(int32_t kind, int64_t argument) const {
    const int64_t target = kind == 0 ? KeyJumpIndex() : kind == 1 ? argument : -1;
    return target >= 0 && target < int64_t(KeyCount()) ? target : -1;
}
