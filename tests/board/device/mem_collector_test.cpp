// The memory collector and the reclaim loop over the kernel library stand-in.
#include "board/device/mem_collector.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/fake_clock.h"
#include "platform/kswap.h"

namespace {

// A scripted kernel library: answers from a list (0 past its end), counts
// the calls and their page arguments, advances the clock 10 us a call.
struct Script {
    std::vector<int> answers;
    int calls = 0;
    int lastPages = -1;
    PlFakeClock* clock = nullptr;
};
// The library hook is a plain function without a context argument, so the running test's script is
// reached through this pointer.
Script* g_script = nullptr;

int Scripted(int pages) {
    Script& s = *g_script;
    s.lastPages = pages;
    if (s.clock != nullptr) s.clock->Advance(10);
    // The index is the number of calls so far, so answers are used up across successive reclaims
    // in one test.
    const int i = s.calls++;
    return i < int(s.answers.size()) ? s.answers[size_t(i)] : 0;
}

class ReclaimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer is set before the hook is installed and cleared after the old hook is back,
        // since Scripted uses it unchecked.
        g_script = &m_script;
        m_script.clock = &m_clock;
        m_old = KswapSetCollectFunction(Scripted);
    }
    void TearDown() override {
        KswapSetCollectFunction(m_old);
        g_script = nullptr;
        // The collector and its enabled flag are static and outlive the fixture, so the next test
        // has to find no collector and the flag set.
        CMemCollector::Destroy();
        CMemCollector::SetEnabled(1);
    }
    PlFakeClock m_clock;
    Script m_script;
    KswapCollectFunction m_old = nullptr;
};

}  // namespace

TEST(Reclaim, TheStandInReclaimsNothingInSixtyFourCalls) {
    // The 99s show that the call really fills in the result.
    ReclaimResult result = {99, 99};
    EXPECT_EQ(ReclaimMemory(nullptr, 256, 256, &result), 0);
    EXPECT_EQ(result.megabytes, 0u);
    EXPECT_EQ(kswap_collect(64), 0);
}

TEST_F(ReclaimTest, SixtyFourEmptyCallsInARowEndTheLoop) {
    ReclaimResult result = {};
    EXPECT_EQ(ReclaimMemory(nullptr, 256, 256, &result), 0);
    EXPECT_EQ(m_script.calls, 64);
    EXPECT_EQ(m_script.lastPages, 64);  // the page argument / 4
    EXPECT_EQ(result.megabytes, 0u);
    // 64 calls at 10 us each on the fake clock.
    EXPECT_EQ(result.elapsedUsec, 640u);
}

TEST_F(ReclaimTest, AReclaimingCallRestartsTheCountOfEmptyCalls) {
    m_script.answers.assign(30, 0);
    // Answers are counted in 4 KB pages, so 256 of them are 1 MB. Had the count of empty calls not
    // restarted, the loop would have ended after 65 calls instead of 95.
    m_script.answers.push_back(256);  // call 31: 1 MB
    ReclaimResult result = {};
    EXPECT_EQ(ReclaimMemory(nullptr, 256, 256, &result), 0);
    EXPECT_EQ(m_script.calls, 31 + 64);
    EXPECT_EQ(result.megabytes, 1u);
}

TEST_F(ReclaimTest, TheLoopStopsOnceTheTargetIsReached) {
    m_script.answers.assign(1000, 64);  // 256 KB a call
    ReclaimResult result = {};
    // The second argument is the target in megabytes. The script holds far more answers than
    // needed, so only the target can end the loop at call 8.
    EXPECT_EQ(ReclaimMemory(nullptr, 2, 256, &result), 0);
    EXPECT_EQ(m_script.calls, 8);  // 8 x 256 KB = 2 MB
    EXPECT_EQ(result.megabytes, 2u);
}

TEST_F(ReclaimTest, FailingLibraryAnswersCountAsEmptyCalls) {
    m_script.answers.assign(1000, -1);
    // The negative answers must not end the loop early, and a null result pointer is accepted.
    EXPECT_EQ(ReclaimMemory(nullptr, 256, 256, nullptr), 0);
    EXPECT_EQ(m_script.calls, 64);
}

TEST_F(ReclaimTest, ArgumentsBelowOneAreRefused) {
    EXPECT_EQ(ReclaimMemory(nullptr, 0, 256, nullptr), -1);
    EXPECT_EQ(ReclaimMemory(nullptr, 256, 0, nullptr), -1);
    EXPECT_EQ(ReclaimMemory(nullptr, -3, -3, nullptr), -1);
    // The arguments are checked before the library is called at all.
    EXPECT_EQ(m_script.calls, 0);
}

TEST_F(ReclaimTest, TheCollectorReclaimsWhenItExistsAndIsEnabled) {
    // Collect returns 0 whether or not it reclaims, so the script's call count is what tells the
    // cases apart.
    EXPECT_EQ(CMemCollector::Collect(), 0);  // no collector: nothing
    EXPECT_EQ(m_script.calls, 0);

    ASSERT_EQ(CMemCollector::Create(), 1);
    EXPECT_EQ(CMemCollector::Create(), 0);  // one exists already
    ASSERT_NE(CMemCollector::Get(), nullptr);

    // No call has been made yet, so the list is read from its start: 512 pages are 2 MB, after
    // which 64 empty calls end the loop.
    m_script.answers = {0, 0, 512};  // 2 MB on the third call
    EXPECT_EQ(CMemCollector::Collect(), 0);
    EXPECT_EQ(m_script.calls, 3 + 64);
    EXPECT_EQ(m_script.lastPages, 64);
    EXPECT_EQ(CMemCollector::Get()->GetCallCount(), 1u);
    EXPECT_EQ(CMemCollector::Get()->GetLastResult().megabytes, 2u);

    CMemCollector::SetEnabled(0);
    EXPECT_EQ(CMemCollector::Collect(), 0);
    EXPECT_EQ(m_script.calls, 3 + 64);  // disabled: no reclaim
    // A disabled Collect is not counted either.
    EXPECT_EQ(CMemCollector::Get()->GetCallCount(), 1u);

    EXPECT_EQ(CMemCollector::Destroy(), 1);
    EXPECT_EQ(CMemCollector::Destroy(), 0);
    EXPECT_EQ(CMemCollector::Get(), nullptr);
}
