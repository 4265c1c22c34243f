// Placeholder: the timer sprite.
#include "game/sprite/hud_timer_placeholder.h"

TCSprTimer* TCSprTimer::Create(MlTask* parent, const STimerPos& pos, int32_t mode, float seconds) {
    return new TCSprTimer(parent, pos, mode, seconds);
}

// The seconds are kept as given: nothing here counts them down, so GetSeconds goes on answering
// the starting value.
TCSprTimer::TCSprTimer(MlTask* parent, const STimerPos& pos, int32_t mode, float seconds)
    : ApTask(parent), m_pos(pos), m_mode(mode), m_seconds(seconds) {}
