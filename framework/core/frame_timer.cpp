#include "framework/core/frame_timer.h"

#include <cstdlib>
#include <cstring>

#include "framework/core/clock.h"

namespace {

constexpr uint64_t kTickUsec = 3333;  // one 1/300-second tick, as the pacing counts it
// The wait sleeps until a margin before the tick boundary that ends it and
// spins the rest, so that the frame still ends within microseconds of it. The
// margin follows how late the sleeps wake: twice the latest lateness when
// that is more, else it shrinks back by a sixteenth of the excess per wait.
constexpr uint64_t kMinSpinUsec = 250;
constexpr uint64_t kMaxSpinUsec = 2000;

CFrameTimer* g_timer = nullptr;
int g_unpaced = -1;  // -1: not yet read from the environment
FrameTimerConfig g_lastConfig = {};

constexpr FrameTimerConfig kGameRate = {{0, 1, 5, 20, 5}};
constexpr FrameTimerConfig kAltRate = {{0, 2, 10, 10, 5}};

}  // namespace

void CFrameTimer::Create(const FrameTimerConfig& config) {
    if (g_timer == nullptr) g_timer = new CFrameTimer();
    g_timer->Configure(config);
    g_timer->m_pending = 0;
}

void CFrameTimer::SetGameRate() { Create(kGameRate); }
void CFrameTimer::SetAltRate() { Create(kAltRate); }

void CFrameTimer::SetConfig(const FrameTimerConfig& config) {
    if (g_timer == nullptr) return;
    g_timer->m_pendingConfig = config;
    g_timer->m_pending = 1;
}

void CFrameTimer::SetTickRange(uint32_t minimum, uint32_t maximum) {
    if (g_timer == nullptr) return;
    g_lastConfig.word[2] = minimum;
    g_lastConfig.word[3] = maximum;
    g_timer->m_pendingConfig = g_lastConfig;
    g_timer->m_pending = 1;
}

void CFrameTimer::Configure(const FrameTimerConfig& config) {
    g_lastConfig = config;
    m_mode = int32_t(config.word[0]);
    m_configTime = PlFrameClockGetCount();
    m_currentTime = m_configTime;
    if (m_mode != 0) {
        m_tickLength = config.word[1];
        m_secondLength = config.word[2];
        m_minimum = config.word[3];
        m_multiple = uint32_t((uint64_t(m_minimum) * 300 + 500000) / 1000000);
    } else {
        m_multiple = config.word[1];
        m_minimum = config.word[2];
        m_maximum = config.word[3];
        m_ticksPerFrame = float(config.word[4]);
        m_tickLength = PlFrameClockUsecToCount(kTickUsec);
        m_secondLength = PlFrameClockUsecToCount(uint64_t(config.word[1]) * 1000000 / 300);
    }
}

void CFrameTimer::SetUnpaced(bool unpaced) { g_unpaced = unpaced ? 1 : 0; }

bool CFrameTimer::IsUnpaced() {
    if (g_unpaced < 0) {
        const char* value = std::getenv("GAME_UNPACED_FRAMES");
        g_unpaced = value != nullptr && std::strcmp(value, "1") == 0 ? 1 : 0;
    }
    return g_unpaced != 0;
}

void CFrameTimer::Tick() {
    if (g_timer == nullptr) return;
    CFrameTimer& t = *g_timer;
    t.m_previousTime = t.m_currentTime;
    if (IsUnpaced()) {
        t.TickUnpaced();
    } else if (t.m_mode != 0) {
        t.TickMeasured();
    } else {
        t.TickPaced();
    }
    if (t.m_pending != 0) {
        t.m_pending = 0;
        t.Configure(t.m_pendingConfig);
    }
}

void CFrameTimer::TickPaced() {
    // A zero multiple would divide by zero: every count is then a multiple.
    // The tick length is never zero (the frame clock's frequency never is).
    const uint32_t multiple = m_multiple != 0 ? m_multiple : 1;
    if (m_spinMargin == 0) m_spinMargin = int64_t(PlFrameClockUsecToCount(kMinSpinUsec));
    int64_t now;
    int64_t deadline = 0;  // of the sleep just ended; 0 when the last read followed none
    int64_t lateness = 0;  // how late the wait's last sleep woke
    bool slept = false;
    uint32_t d;
    for (;;) {
        now = PlFrameClockGetCount();
        if (deadline != 0) {
            lateness = now - deadline;
            slept = true;
            deadline = 0;
        }
        d = uint32_t(uint64_t(now - m_previousTime) / m_tickLength);
        if (d % multiple == 0 && d >= m_minimum) break;
        // The first tick count that ends the wait, and its boundary.
        uint64_t target = d < m_minimum ? m_minimum : uint64_t(d) + 1;
        target = (target + multiple - 1) / multiple * multiple;
        const int64_t boundary = m_previousTime + int64_t(target * m_tickLength);
        if (boundary - now > m_spinMargin) {
            deadline = boundary - m_spinMargin;
            PlClockSleepUntilCount(1, deadline);
        }
    }
    if (slept) AdaptSpinMargin(lateness);  // for the next wait
    m_waitTicks = d;

    uint32_t e;
    if (d >= m_maximum) {
        m_currentTime = now;
        e = m_maximum;
    } else {
        m_currentTime = m_previousTime + int64_t(uint64_t(d) * m_tickLength);
        e = d;
    }
    m_elapsedTicks = e;
    m_elapsedTicksFloat = float(e);
    m_step = float(e) / m_ticksPerFrame;
    m_wholeFrames = int32_t(m_step);
}

void CFrameTimer::AdaptSpinMargin(int64_t lateness) {
    const int64_t least = int64_t(PlFrameClockUsecToCount(kMinSpinUsec));
    const int64_t most = int64_t(PlFrameClockUsecToCount(kMaxSpinUsec));
    if (lateness > m_spinMargin / 2) {
        m_spinMargin = lateness >= most / 2 ? most : 2 * lateness;
    } else {
        m_spinMargin -= (m_spinMargin - least) / 16;
    }
    if (m_spinMargin < least) m_spinMargin = least;
}

void CFrameTimer::TickUnpaced() {
    uint32_t e;
    if (m_mode != 0) {
        e = m_multiple;  // one frame period
        m_wholeFrames = 1;
        m_step = 1.0f;
        m_currentTime = m_previousTime + int64_t(PlFrameClockUsecToCount(m_minimum));
    } else {
        const uint32_t multiple = m_multiple != 0 ? m_multiple : 1;
        const uint32_t least = m_minimum > multiple ? m_minimum : multiple;
        e = (least + multiple - 1) / multiple * multiple;
        if (e > m_maximum && m_maximum != 0) e = m_maximum;
        m_step = float(e) / m_ticksPerFrame;
        m_wholeFrames = int32_t(m_step);
        m_currentTime = m_previousTime + int64_t(uint64_t(e) * m_tickLength);
    }
    m_waitTicks = e;
    m_elapsedTicks = e;
    m_elapsedTicksFloat = float(e);
}

void CFrameTimer::TickMeasured() {
    const int64_t now = PlFrameClockGetCount();
    m_currentTime = now;
    const uint64_t usec = PlFrameClockCountToUsec(uint64_t(now - m_previousTime));
    const uint64_t period = m_minimum;
    // A zero period has no frames to count.
    const uint64_t frames = period != 0 ? (usec + period / 2) / period : 0;
    m_wholeFrames = int32_t(frames);
    m_elapsedTicks = uint32_t(frames * m_multiple);
    m_step = float(frames);
    m_elapsedTicksFloat = float(uint32_t(frames * m_multiple));
}

float CFrameTimer::GetStep() {
    if (g_timer == nullptr) return 1.0f;
    return g_timer->m_paused != 0 ? g_timer->m_pausedStep : g_timer->m_step;
}

float CFrameTimer::GetRawStep() { return g_timer != nullptr ? g_timer->m_step : 1.0f; }

int32_t CFrameTimer::GetElapsedFrames() { return g_timer != nullptr ? g_timer->m_wholeFrames : 0; }

uint32_t CFrameTimer::GetElapsedTicks() { return g_timer != nullptr ? g_timer->m_elapsedTicks : 0; }

float CFrameTimer::GetElapsedTicksFloat() {
    return g_timer != nullptr ? g_timer->m_elapsedTicksFloat : 0.0f;
}

void CFrameTimer::SetSpeedScale(float scale) {
    if (g_timer != nullptr) g_timer->m_speedScale = scale;
}

float CFrameTimer::GetSpeedScale() { return g_timer != nullptr ? g_timer->m_speedScale : 1.0f; }

float CFrameTimer::GetScaledStep() { return GetStep() * GetSpeedScale(); }

void CFrameTimer::Pause() {
    if (g_timer != nullptr) g_timer->m_paused = 1;
}

void CFrameTimer::Resume() {
    if (g_timer != nullptr) g_timer->m_paused = 0;
}

void CFrameTimer::SetPausedStep(float step) {
    if (g_timer != nullptr) g_timer->m_pausedStep = step;
}

void CFrameTimer::Destroy() {
    delete g_timer;
    g_timer = nullptr;
}

int64_t CFrameTimer::GetCurrentFrameTime() {
    return g_timer != nullptr ? g_timer->m_currentTime : 0;
}

uint32_t CFrameTimer::GetWaitTicks() { return g_timer != nullptr ? g_timer->m_waitTicks : 0; }
