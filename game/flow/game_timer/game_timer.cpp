// The game timer task and its module functions.
#include "game/flow/game_timer/game_timer.h"

#include <algorithm>

#include "framework/core/frame_timer.h"

namespace {

// Set by the constructor, so the timer created last is the one the functions reach.
TGameTimer* g_gameTimer = nullptr;
float g_totalPlayTime = 0.0f;
// Nonzero means m_elapsed must not be added to g_totalPlayTime, because it is already counted or
// was replaced by a restore.
int32_t g_totalFrozen = 0;
float g_savedTotal = 0.0f;

constexpr float kNoTimer = -1.0f;

}  // namespace

TGameTimer* TGameTimer::Create(MlTask* parent) { return new TGameTimer(parent); }

TGameTimer::TGameTimer(MlTask* parent) : ApTask(parent) { g_gameTimer = this; }

TGameTimer::~TGameTimer() {
    // A timer that has been superseded must not clear the pointer to its successor.
    if (g_gameTimer == this) g_gameTimer = nullptr;
}

void TGameTimer::Main() {
    // The clamp below makes m_elapsed land exactly on m_limit, which GameTimerRestart relies on
    // for its exact comparison.
    if (m_running == 0 || m_elapsed >= m_limit) return;
    m_elapsed =
        std::min(m_elapsed + CFrameTimer::GetScaledStep(), m_limit);
}

void GameTimerSetLimit(float seconds) {
    if (g_gameTimer == nullptr) return;
    // 60 frames a second: 90 seconds give 5400 frames. m_running is left as it was, so starting
    // the count needs GameTimerStart.
    g_gameTimer->m_limit = seconds * 60.0f;
    g_gameTimer->m_elapsed = 0.0f;
    g_totalFrozen = 0;
}

void GameTimerStart() {
    if (g_gameTimer != nullptr) g_gameTimer->m_running = 1;
}

void GameTimerStop() {
    if (g_gameTimer != nullptr) g_gameTimer->m_running = 0;
}

int32_t GameTimerIsRunning() { return g_gameTimer != nullptr ? g_gameTimer->m_running : 0; }

void GameTimerRestart() {
    if (g_gameTimer == nullptr) return;
    // An expired countdown stays expired here; only GameTimerSetLimit starts it afresh.
    if (g_gameTimer->m_elapsed != g_gameTimer->m_limit) g_gameTimer->m_elapsed = 0.0f;
    g_totalFrozen = 0;
}

float GameTimerGetElapsed() { return g_gameTimer != nullptr ? g_gameTimer->m_elapsed : kNoTimer; }

float GameTimerGetLimit() { return g_gameTimer != nullptr ? g_gameTimer->m_limit : kNoTimer; }

float GameTimerGetRemain() {
    return g_gameTimer != nullptr ? g_gameTimer->m_limit - g_gameTimer->m_elapsed : kNoTimer;
}

void GameTimerAddToTotal() {
    if (g_gameTimer == nullptr || g_totalFrozen != 0) return;
    // With a total of 3000 and 1200 elapsed the total becomes 4200; the freeze keeps
    // GameTimerGetTotal from answering 5400 and a second call from adding again.
    g_totalPlayTime += g_gameTimer->m_elapsed;
    g_totalFrozen = 1;
}

void GameTimerSaveTotal() { g_savedTotal = g_totalPlayTime; }

void GameTimerRestoreTotal() {
    g_totalPlayTime = g_savedTotal;
    g_totalFrozen = 1;
}

float GameTimerGetTotal() {
    if (g_totalFrozen != 0 || g_gameTimer == nullptr) return g_totalPlayTime;
    return float(double(g_totalPlayTime) + double(g_gameTimer->m_elapsed));
}

void GameTimerClearTotal() {
    g_totalPlayTime = 0.0f;
    g_savedTotal = 0.0f;
    g_totalFrozen = 0;
}
