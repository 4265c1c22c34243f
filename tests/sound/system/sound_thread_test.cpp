// The sound thread: one start, the period of its passes, the wait for its
// start at shutdown, and the fallback without real-time scheduling.
#include "sound/system/sound_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "framework/core/clock.h"
#include "framework/core/fake_clock.h"
#include "sound/output/smp_sound_output.h"
#include "tests/support/debug_capture.h"
#include "tests/support/sound_test_manager.h"

namespace {

// Counts calls that reach the creation hook. It is shared by the whole process, so a test must
// reset it before relying on its value.
std::atomic<int> g_creates{0};

// Passes everything on to pthread_create, so the thread really runs and only the count is added.
int CountingCreate(pthread_t* t, const pthread_attr_t* a, void* (*body)(void*), void* arg) {
    ++g_creates;
    return pthread_create(t, a, body, arg);
}

// Real-time scheduling refused, as for a process without the privilege.
int RefuseRealTime(pthread_t* t, const pthread_attr_t* a, void* (*body)(void*), void* arg) {
    // A null attribute leaves this at SCHED_OTHER, so only an explicit request for SCHED_FIFO is
    // refused and a second try with the normal policy succeeds.
    int policy = SCHED_OTHER;
    if (a != nullptr) pthread_attr_getschedpolicy(a, &policy);
    if (policy == SCHED_FIFO) return EPERM;
    return pthread_create(t, a, body, arg);
}

// The thread starts its body 30 ms late.
struct Late {
    void* (*body)(void*);
    void* arg;
};
// LateBody is started with a null argument and finds the real body here. LateCreate fills it
// before pthread_create, so the new thread sees it; it holds one start at a time.
Late g_late;
void* LateBody(void*) {
    const timespec pause{0, 30 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    return g_late.body(g_late.arg);
}
int LateCreate(pthread_t* t, const pthread_attr_t* a, void* (*body)(void*), void* arg) {
    g_late = {body, arg};
    return pthread_create(t, a, LateBody, nullptr);
}

// An output whose update takes the given time on the fake clock.
class TimedOutput : public SmpSoundOutput {
public:
    TimedOutput(PlFakeClock* clock, int64_t usec) : m_clock(clock), m_usec(usec) {}
    void Finalize() override {}
    void SetCallback(SmpRenderCallback, void*) override {}
    int Start() override { return 0; }
    void Stop() override {}
    void Update() override {
        ++updates;
        // The pass only appears to take time: moving the fake clock makes its length exact,
        // whatever the load on the machine.
        m_clock->Advance(m_usec);
    }
    int updates = 0;

private:
    PlFakeClock* m_clock;
    int64_t m_usec;
};

}  // namespace

TEST(SoundThread, ASecondStartAnswers0AndStartsNoThread) {
    g_creates = 0;
    // The hook has to be in place before the manager is built, because its constructor starts the
    // thread.
    SoundThreadSetCreate(CountingCreate);
    SoundTestManager sound(std::string(), SoundTestManager::Thread::On);
    EXPECT_EQ(g_creates.load(), 1);
    EXPECT_EQ(SoundThreadGet().running.load(), 1);
    // Set again so that a thread wrongly created by the second start would go through the counter.
    SoundThreadSetCreate(CountingCreate);
    EXPECT_EQ(SoundThreadStart(), 0);
    EXPECT_EQ(g_creates.load(), 1);
    SoundThreadSetCreate(nullptr);
}

TEST(SoundThread, ShutdownRightAfterStartWaitsForTheThread) {
    // The thread body begins 30 ms late while the scope below ends almost at once, so shutdown has
    // to wait for a thread that may not have entered its body yet.
    SoundThreadSetCreate(LateCreate);
    {
        SoundTestManager sound(std::string(), SoundTestManager::Thread::On);
        EXPECT_EQ(SoundThreadGet().running.load(), 1);
    }
    SoundThreadSetCreate(nullptr);
    EXPECT_EQ(SoundThreadGet().finished.load(), 1);
    EXPECT_EQ(SoundThreadGet().created.load(), 0);
    // Without a record the body must return at once instead of looping.
    EXPECT_EQ(SoundThreadMain(nullptr), nullptr);
}

// The period is 16666 microseconds. A pass of 1000 leaves 15666 to sleep and one of 16000 leaves
// 666; a pass of 16667 or more has used up the period and must not sleep at all.
TEST(SoundThread, EachPassSleepsTheRestOfTheSixtiethOfASecond) {
    PlFakeClock clock(5000000, 0);
    const struct {
        int64_t passUsec;
        bool sleeps;
        int64_t wait;
    } cases[] = {{1000, true, 15666}, {16000, true, 666}, {16667, false, 0}, {20000, false, 0}};
    for (const auto& c : cases) {
        TimedOutput output(&clock, c.passUsec);
        SoundThreadRecord record{};
        record.output = &output;
        // Starts the period at this moment, so time spent in the previous case does not count.
        record.lastPass = PlSysClockGetCount();
        const uint64_t sleepsBefore = clock.Sleeps();
        SoundThreadPass(&record);
        EXPECT_EQ(output.updates, 1);
        EXPECT_EQ(clock.Sleeps() - sleepsBefore, c.sleeps ? 1u : 0u) << c.passUsec;
        if (c.sleeps) {
            // The sleep is given as an absolute deadline. The fake sleep does not move the clock,
            // so Peek still shows the end of the update and the rest of the period is added to
            // that.
            EXPECT_EQ(clock.LastSleepDeadline(), clock.Peek() + c.wait) << c.passUsec;
        }
        // The next period is measured from here, even after an overrun, so a late pass is not made
        // up for by shorter ones.
        EXPECT_EQ(record.lastPass, PlSysClockGetCount());
    }
}

// In a child of its own: the warning is given once per process.
int RunTwiceWithoutRealTime() {
    DebugCapture capture;
    // Each round builds and destroys a manager, giving two refused starts in one process. The
    // return codes tell the steps apart: 2 not running, 3 wrong policy, 4 no warning, 5 more than
    // one.
    for (int run = 0; run < 2; ++run) {
        SoundThreadSetCreate(RefuseRealTime);
        SoundTestManager sound(std::string(), SoundTestManager::Thread::On);
        if (SoundThreadGet().running.load() != 1) return 2;
        if (SoundThreadGet().policy != SCHED_OTHER) return 3;
    }
    SoundThreadSetCreate(nullptr);
    const std::string text = capture.Text();
    const std::string warning = "real-time scheduling refused";
    const size_t first = text.find(warning);
    if (first == std::string::npos) return 4;
    return text.find(warning, first + 1) == std::string::npos ? 0 : 5;
}

TEST(SoundThread, WithoutRealTimeSchedulingTheThreadRunsAfterOneWarning) {
    // The threadsafe style runs the test binary afresh for the child, so the once-per-process
    // warning has not been given yet and no threads of earlier tests are involved.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunTwiceWithoutRealTime()), ::testing::ExitedWithCode(0), "");
}
