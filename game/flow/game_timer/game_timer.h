// The game timer: one long-lived task counting frames towards a limit for
// whoever needs a countdown (the mission time limit, the select screens, the
// versus battle clock), and beside it the total play time of a game. Free
// functions reach the one timer; without it setters do nothing and the float
// getters answer -1.0.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TGameTimer : public ApTask {
public:
    // Allocates the timer under the parent; its constructor makes it the
    // timer the functions reach. Null when allocation fails.
    static TGameTimer* Create(MlTask* parent);
    explicit TGameTimer(MlTask* parent);
    ~TGameTimer() override;

    // While running and short of the limit: elapsed += step x speed scale,
    // never past the limit.
    void Main() override;

    int32_t m_running = 0;
    float m_elapsed = 0.0f;  // frames since the limit was set
    float m_limit = 0.0f;    // frames
};

// limit = seconds x 60, elapsed 0, the total unfrozen.
void GameTimerSetLimit(float seconds);
void GameTimerStart();
void GameTimerStop();
// Running (0 without a timer).
int32_t GameTimerIsRunning();
// Elapsed back to 0 unless the countdown has run out; the total unfrozen.
void GameTimerRestart();
float GameTimerGetElapsed();
float GameTimerGetLimit();
float GameTimerGetRemain();

// The total play time of a game, in frames.
// Folds the battle's elapsed time into the total once and freezes it.
void GameTimerAddToTotal();
void GameTimerSaveTotal();
// The saved total back, frozen.
void GameTimerRestoreTotal();
// Frozen: the total; else the total plus the running timer's elapsed time.
float GameTimerGetTotal();
void GameTimerClearTotal();
