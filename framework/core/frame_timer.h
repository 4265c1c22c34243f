// Frame pacing: one process-wide timer on the frame clock (channel 1).
//
// Paced mode: each Tick waits until a multiple of the tick multiple, and at
// least the minimum, of 1/300-second ticks (3333 us each) has passed since
// the last frame (sleeping on the clock until 2 ms before that tick
// boundary, then spinning on it, so the wait ends as a pure spin would), then
// publishes step = ticks / ticks-per-frame. The fraction of a tick carries
// over; at the maximum the excess is dropped and the next frame counts from
// this tick. Measured mode does not wait: it
// rounds the elapsed time to whole frame periods.
//
// Test switch: with GAME_UNPACED_FRAMES=1 in the environment (tools/run-tests
// sets it) or SetUnpaced(true), Tick does not wait or read the clock: each
// frame counts the least ticks that would end its wait (one frame at the game
// rate), so the game's time still steps one frame per frame.
#pragma once

#include <cstdint>

// Five 32-bit words. Word 0 is the mode (0 paced). Paced: multiple, minimum
// ticks, maximum ticks, ticks per frame. Measured: two stored words, frame
// period in microseconds, unused.
struct FrameTimerConfig {
    uint32_t word[5];
};
static_assert(sizeof(FrameTimerConfig) == 20);

class CFrameTimer {
public:
    // Creates the timer when none exists, then applies the configuration now.
    static void Create(const FrameTimerConfig& config);
    // Paced 1 / 5..20 ticks / 5 per frame: 60 Hz, step at most 4.0.
    static void SetGameRate();
    // Paced 2 / 10..10 / 5 per frame: every step 2.0.
    static void SetAltRate();
    // Applied at the end of the next Tick. No-op without a timer.
    static void SetConfig(const FrameTimerConfig& config);
    // Pends the last applied configuration with new minimum and maximum ticks.
    // No-op without a timer.
    static void SetTickRange(uint32_t minimum, uint32_t maximum);
    // Once per frame, at the frame end. No-op without a timer.
    static void Tick();
    // The test switch; its default comes from GAME_UNPACED_FRAMES.
    static void SetUnpaced(bool unpaced);
    static bool IsUnpaced();

    // The paused step while paused, else the step.
    static float GetStep();
    static float GetRawStep();
    static int32_t GetElapsedFrames();
    static uint32_t GetElapsedTicks();
    static float GetElapsedTicksFloat();

    // The game speed scale is only stored here; game code applies it.
    static void SetSpeedScale(float scale);
    static float GetSpeedScale();
    // The step with the speed scale applied: what game code advances by.
    static float GetScaledStep();

    static void Pause();
    static void Resume();
    static void SetPausedStep(float step);

    static void Destroy();

    // The frame-clock time of the current frame (tests and diagnostics).
    static int64_t GetCurrentFrameTime();
    // Ticks counted by the last wait.
    static uint32_t GetWaitTicks();

private:
    CFrameTimer() = default;
    void Configure(const FrameTimerConfig& config);
    void TickPaced();
    void TickUnpaced();
    void TickMeasured();
    void AdaptSpinMargin(int64_t lateness);

    int32_t m_paused = 0;
    float m_pausedStep = 1.0f;
    int32_t m_mode = 0;
    int32_t m_pending = 0;
    int64_t m_configTime = 0;
    int64_t m_currentTime = 0;
    int64_t m_previousTime = 0;
    uint32_t m_multiple = 0;  // ticks per period in measured mode
    uint32_t m_elapsedTicks = 0;
    int32_t m_wholeFrames = 0;
    float m_elapsedTicksFloat = 0.0f;
    float m_step = 1.0f;
    uint32_t m_waitTicks = 0;
    float m_speedScale = 1.0f;
    FrameTimerConfig m_pendingConfig = {};
    uint64_t m_tickLength = 0;    // configuration word 1 in measured mode
    uint64_t m_secondLength = 0;  // configuration word 2 in measured mode
    uint32_t m_minimum = 0;       // frame period (us) in measured mode
    uint32_t m_maximum = 0;
    float m_ticksPerFrame = 0.0f;
    int64_t m_spinMargin = 0;  // frame-clock counts spun before a boundary; 0: not yet set
};
