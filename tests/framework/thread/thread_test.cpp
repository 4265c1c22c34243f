#include "framework/thread/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "framework/thread/thread_manager.h"
#include "tests/support/debug_capture.h"

namespace {

// A thread whose body runs a plain function on it; nothing the body uses is
// destroyed before the thread has been joined.
class TestThread : public PlThread {
public:
    using Fn = void (*)(TestThread& self, void* arg);
    explicit TestThread(Fn fn = nullptr, void* arg = nullptr, size_t stack = 0)
        : PlThread(stack), m_fn(fn), m_arg(arg) {}

    std::atomic<int> entered{0};
    std::atomic<int> ran{0};
    std::atomic<int> order{0};  // 1 when Enter ran before Body
    pthread_t current{};

protected:
    void Enter() override { entered.fetch_add(1); }
    void Body() override {
        order = entered.load() == 1 ? 1 : 0;
        current = PlThreadCurrent();
        if (m_fn != nullptr) m_fn(*this, m_arg);
        ran.fetch_add(1);
    }

private:
    Fn m_fn;
    void* m_arg;
};

void UntilStopRequested(TestThread& self, void*) {
    while (!self.IsStopRequested()) std::this_thread::yield();
}

// Ignores stop requests until the flag it is given becomes true.
void UntilFlag(TestThread&, void* arg) {
    auto* flag = static_cast<std::atomic<bool>*>(arg);
    while (!flag->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void BlockOnGate(TestThread&, void* arg) { static_cast<PlEvent*>(arg)->Wait(-1); }

alignas(64) unsigned char g_area[0x80000];

// The end-wait limit for a thread that ends: loose, for a machine loaded to
// an average of 50; and the limit for a thread meant not to end in time.
constexpr uint32_t kEndWaitMsec = 5000;
constexpr uint32_t kStuckWaitMsec = 150;

class ThreadTest : public ::testing::Test {
protected:
    void SetUp() override { m_oldLimit = PlThreadSetEndWaitLimit(kEndWaitMsec); }
    void TearDown() override {
        PlThreadSystemShutdown();
        PlThreadSetEndWaitLimit(m_oldLimit);
    }
    static int CreateSystem() {
        PlThreadSystemArea area = {g_area, sizeof g_area};
        return PlThreadSystemCreate(&area);
    }
    uint32_t m_oldLimit = 0;
};

using Clock = std::chrono::steady_clock;
// A bound that tells a blocked end (which never returns) from one that waits
// its 150 ms time-outs, with room for a machine loaded to an average of 50.
constexpr double kNoHangSeconds = 10.0;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

TEST_F(ThreadTest, BodyRunsOnlyAfterGo) {
    TestThread thread;
    ASSERT_FALSE(thread.IsFailed());
    const uint32_t started = PL_THREAD_STARTED | PL_THREAD_END_HELD;
    EXPECT_EQ(thread.GetFlags(), started);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(thread.entered.load(), 0);
    EXPECT_EQ(thread.ran.load(), 0);
    EXPECT_FALSE(thread.IsReleased());
    EXPECT_FALSE(thread.IsFinished());

    thread.Go();
    EXPECT_EQ(thread.Join(), 1);
    EXPECT_EQ(thread.entered.load(), 1);
    EXPECT_EQ(thread.ran.load(), 1);
    EXPECT_EQ(thread.order.load(), 1);
    EXPECT_TRUE(pthread_equal(thread.current, thread.GetThreadHandle()));
    EXPECT_EQ(thread.GetFlags(),
              uint32_t(PL_THREAD_STARTED | PL_THREAD_RELEASED | PL_THREAD_FINISHED));
    // The end gate stays open: waiting for the end again answers at once.
    EXPECT_EQ(thread.WaitEnd(), 1);
    EXPECT_EQ(thread.WaitEnd(), 1);
}

TEST_F(ThreadTest, JoinReleasesAThreadNotYetReleased) {
    TestThread thread;
    EXPECT_EQ(thread.Join(), 1);
    EXPECT_TRUE(thread.IsReleased());
    EXPECT_TRUE(thread.IsFinished());
    EXPECT_EQ(thread.ran.load(), 1);
    thread.Go();  // a second Go changes nothing
    EXPECT_EQ(thread.ran.load(), 1);
}

TEST_F(ThreadTest, DestroyingAnUnreleasedThreadStopsIt) {
    DebugCapture cap;
    const auto start = Clock::now();
    auto* thread = new TestThread(UntilStopRequested);
    delete thread;  // requests a stop and releases it, then joins it
    EXPECT_LT(SecondsSince(start), kNoHangSeconds);
    EXPECT_EQ(cap.Text(), "");
}

TEST_F(ThreadTest, AccessorsAndSchedulingParameters) {
    TestThread thread(nullptr, nullptr, 256 * 1024);
    EXPECT_EQ(thread.GetStackSize(), 256u * 1024u);
    thread.SetUserValue(0xCAFEu);
    EXPECT_EQ(thread.GetUserValue(), 0xCAFEu);
    int policy = -1;
    sched_param param{};
    EXPECT_EQ(thread.GetSchedParam(&policy, &param), 0);
    EXPECT_EQ(thread.SetSchedParam(policy, param), 0);
    EXPECT_FALSE(thread.IsStopRequested());
    thread.RequestStop();
    EXPECT_TRUE(thread.IsStopRequested());
    EXPECT_TRUE(pthread_equal(PlThreadCurrent(), pthread_self()));
}

TEST_F(ThreadTest, CreateRefusesANullOrUnusableArea) {
    PlThreadSystemArea none = {nullptr, 0x80000};
    EXPECT_EQ(PlThreadSystemCreate(&none), 0);
    EXPECT_EQ(PlThreadSystemGet(), nullptr);
    EXPECT_EQ(PlThreadSystemCreate(nullptr), 0);
    EXPECT_EQ(PlThreadSystemGet(), nullptr);
    DebugCapture cap;
    PlThreadSystemArea tiny = {g_area, 32};  // too small for the heap
    EXPECT_EQ(PlThreadSystemCreate(&tiny), 0);
    EXPECT_EQ(PlThreadSystemGet(), nullptr);
    EXPECT_EQ(PlThreadSystemShutdown(), 0);
}

TEST_F(ThreadTest, SecondCreateKeepsTheManager) {
    ASSERT_EQ(CreateSystem(), 1);
    PlThreadManager* manager = PlThreadSystemGet();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetHeap().GetAreaSize(0), uint32_t(sizeof g_area));
    EXPECT_EQ(manager->GetHeap().GetAlignment(0), 16u);
    EXPECT_EQ(PlThreadSystemIsSingleThreaded(), 0);
    TestThread first;
    EXPECT_EQ(CreateSystem(), 1);
    EXPECT_EQ(PlThreadSystemGet(), manager);
    TestThread second;
    EXPECT_EQ(first.GetSerial(), 16u);
    EXPECT_EQ(second.GetSerial(), 17u);  // the counter did not restart
}

TEST_F(ThreadTest, SerialsCountFromSixteen) {
    ASSERT_EQ(CreateSystem(), 1);
    std::vector<TestThread*> threads;
    for (int i = 0; i < 3; ++i) threads.push_back(new TestThread);
    EXPECT_EQ(threads[0]->GetSerial(), 16u);
    EXPECT_EQ(threads[1]->GetSerial(), 17u);
    EXPECT_EQ(threads[2]->GetSerial(), 18u);
    for (TestThread* t : threads) delete t;
    // Every manager starts its own count.
    ASSERT_EQ(PlThreadSystemShutdown(), 1);
    ASSERT_EQ(CreateSystem(), 1);
    TestThread again;
    EXPECT_EQ(again.GetSerial(), 16u);
}

TEST_F(ThreadTest, ThreadWithoutManagerIsUnlisted) {
    TestThread thread;
    EXPECT_EQ(thread.GetSerial(), 0u);
    EXPECT_EQ(thread.Detach(), 0);
    EXPECT_EQ(thread.Join(), 1);
}

TEST_F(ThreadTest, ShutdownWithNoThreadsAndTwice) {
    ASSERT_EQ(CreateSystem(), 1);
    EXPECT_EQ(PlThreadSystemShutdown(), 1);
    EXPECT_EQ(PlThreadSystemGet(), nullptr);
    EXPECT_EQ(PlThreadSystemIsSingleThreaded(), 1);
    const auto start = Clock::now();
    EXPECT_EQ(PlThreadSystemShutdown(), 0);
    EXPECT_LT(SecondsSince(start), kNoHangSeconds);
}

TEST_F(ThreadTest, ShutdownStopsAndReleasesListedThreads) {
    ASSERT_EQ(CreateSystem(), 1);
    TestThread released(UntilStopRequested);
    TestThread waiting(UntilStopRequested);  // never released by its owner
    released.Go();
    DebugCapture cap;
    EXPECT_EQ(PlThreadSystemShutdown(), 1);
    EXPECT_TRUE(released.IsFinished());
    EXPECT_TRUE(waiting.IsFinished());
    EXPECT_TRUE(waiting.IsReleased());
    EXPECT_EQ(waiting.ran.load(), 1);
    EXPECT_EQ(cap.Text(), "");
    // The list is gone; destroying the threads later is safe.
    EXPECT_EQ(released.Detach(), 0);
}

TEST_F(ThreadTest, ThreadThatNeverEndsIsReportedAndDoesNotHangShutdown) {
    ASSERT_EQ(CreateSystem(), 1);
    std::atomic<bool> letGo{false};
    auto* stuck = new TestThread(UntilFlag, &letGo);
    TestThread polite(UntilStopRequested);
    stuck->Go();
    // The polite thread runs before the shutdown asks it to stop.
    polite.Go();
    while (polite.entered.load() == 0) std::this_thread::yield();
    PlThreadSetEndWaitLimit(kStuckWaitMsec);
    {
        DebugCapture cap;
        const auto start = Clock::now();
        EXPECT_EQ(PlThreadSystemShutdown(), 1);
        EXPECT_LT(SecondsSince(start), kNoHangSeconds);
        EXPECT_TRUE(cap.Contains("thread 16 did not end within 150 ms; left running."))
            << cap.Text();
        EXPECT_FALSE(cap.Contains("thread 17"));
    }
    EXPECT_EQ(PlThreadSystemGet(), nullptr);
    EXPECT_TRUE(polite.IsFinished());
    EXPECT_FALSE(stuck->IsFinished());
    EXPECT_EQ(PlThreadSystemShutdown(), 0);

    {
        // Join is bounded too.
        DebugCapture cap;
        EXPECT_EQ(stuck->Join(), 0);
        EXPECT_TRUE(cap.Contains("thread 16 did not end within 150 ms.")) << cap.Text();
    }
    letGo = true;
    PlThreadSetEndWaitLimit(kEndWaitMsec);
    EXPECT_EQ(stuck->Join(), 1);
    delete stuck;
}

TEST_F(ThreadTest, CancelEndsABlockedThreadAndOpensItsEndGate) {
    ASSERT_EQ(CreateSystem(), 1);
    PlEvent gate;
    gate.Wait(-1);  // closed: the body blocks on it
    {
        TestThread thread(BlockOnGate, &gate);
        thread.Go();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(thread.IsFinished());
        EXPECT_EQ(thread.Cancel(), 1);
        EXPECT_TRUE(thread.IsFinished());
        EXPECT_TRUE(thread.IsStopRequested());
        EXPECT_EQ(thread.WaitEnd(), 1);
        EXPECT_EQ(thread.ran.load(), 0);
    }
    // The cancelled wait gave the gate's lock back.
    EXPECT_EQ(gate.Release(), 1);
    EXPECT_EQ(gate.WaitFor(50), 1);
    EXPECT_EQ(PlThreadSystemShutdown(), 1);
}

TEST_F(ThreadTest, DestructorOfAStuckThreadReportsAndReturns) {
    // A thread blocked where cancellation reaches it: the destructor's bounded
    // join reports it, cancels it and goes on.
    PlEvent gate;
    gate.Wait(-1);
    PlThreadSetEndWaitLimit(kStuckWaitMsec);
    DebugCapture cap;
    const auto start = Clock::now();
    {
        TestThread thread(BlockOnGate, &gate);
        thread.Go();
        while (thread.entered.load() == 0) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_LT(SecondsSince(start), kNoHangSeconds);
    EXPECT_TRUE(cap.Contains("did not end within 150 ms.")) << cap.Text();
    EXPECT_FALSE(cap.Contains("left detached")) << cap.Text();
}
