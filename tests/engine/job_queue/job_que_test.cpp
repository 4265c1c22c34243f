// The job queue frame by frame over a stand-in bank module: reference counts
// and when load and release jobs are queued, dropped and run, the other job
// kinds, running the queue dry, the listing and the refusals.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/archive/afs_mount_progress.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "framework/core/fake_clock.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "tests/engine/job_queue/fake_banks.h"
#include "tests/support/debug_capture.h"

namespace {

constexpr int64_t kFrameUsec = 16683;

class JobQueTest : public ::testing::Test {
protected:
    void SetUp() override { CJobQue_Create(); }
    void TearDown() override { CJobQue_Delete(); }

    // One game frame's job hook.
    int32_t Frame() {
        const int32_t r = CJobQue::DoAJob();
        m_clock.Advance(kFrameUsec);
        return r;
    }

    // Runs a script of "L<bank>" (load request), "R<bank>" (release request,
    // its answer noted) and "F<n>" (n frames, n = 1 when absent).
    std::string Run(const std::string& script) {
        std::istringstream in(script);
        std::string answers, word;
        while (in >> word) {
            const int32_t n = word.size() > 1 ? std::stoi(word.substr(1)) : 1;
            if (word[0] == 'L') {
                EXPECT_EQ(DataBank_RequestLoad("test", n), 1) << word;
            } else if (word[0] == 'R') {
                answers += (answers.empty() ? "" : " ") + std::to_string(DataBank_RequestRelease("test", n));
            } else {
                for (int32_t i = 0; i < n; ++i) Frame();
            }
        }
        return answers;
    }

    PlFakeClock m_clock;
    FakeBanks m_banks;
};

struct QueueCase {
    const char* name;
    const char* script;
    const char* steps;  // job steps run, in order
    const char* releaseAnswers;
    int32_t refs;  // of bank 5
    int32_t state;
    int32_t used;  // records taken at the end
};

const QueueCase kQueueCases[] = {
    // A load and its release before the hook: nothing is read.
    {"LoadThenReleaseBeforeTheHook", "L5 R5 F", "", "1", 0, DATA_BANK_UNLOADED, 0},
    // The file arrives in the fourth frame.
    {"LoadTakesFourFrames", "L5 F3", "L5:start L5 L5", "", 1, DATA_BANK_LOADING, 1},
    {"LoadedAfterTheRead", "L5 F4", "L5:start L5 L5 L5", "", 1, DATA_BANK_LOADED, 0},
    // A load request drops the pending release; the bank stays loaded.
    {"ALoadDropsThePendingRelease", "L5 F4 R5 L5 F", "L5:start L5 L5 L5", "1", 1, DATA_BANK_LOADED, 0},
    // Two loads queue one job; two releases are needed to queue the release.
    {"TwoLoadsOneJob", "L5 L5", "", "", 2, DATA_BANK_UNLOADED, 1},
    {"TwoLoadsTwoReleases", "L5 L5 F4 R5 F R5 F", "L5:start L5 L5 L5 R5", "1 1", 0, DATA_BANK_UNLOADED, 0},
    // A second release of a pending load drops it: nothing runs.
    {"TwoLoadsTwoReleasesBeforeTheHook", "L5 L5 R5 R5 F", "", "1 1", 0, DATA_BANK_UNLOADED, 0},
    {"ReleaseAtCountZero", "R5 F", "", "0", 0, DATA_BANK_UNLOADED, 0},
    // A finished release lets the next job's first step run in the same frame.
    {"AReleaseAndALoadStepInOneFrame", "L5 F4 R5 L6 F", "L5:start L5 L5 L5 R5 L6:start", "1", 0,
     DATA_BANK_UNLOADED, 1},
    // A running load is not pending: its release runs after it.
    {"ReleaseWhileLoading", "L5 F R5 F4", "L5:start L5 L5 L5 R5", "1", 0, DATA_BANK_UNLOADED, 0},
};

void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.script; }

class JobQueRequests : public JobQueTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(JobQueRequests, RunsTheJobsTheCountsCallFor) {
    const QueueCase& c = GetParam();
    EXPECT_EQ(Run(c.script), c.releaseAnswers);
    EXPECT_EQ(m_banks.log, c.steps);
    EXPECT_EQ(m_banks.refs[5], c.refs);
    EXPECT_EQ(m_banks.state[5], c.state);
    EXPECT_EQ(CJobQue::GetUsedCount(), c.used);
}

INSTANTIATE_TEST_SUITE_P(Script, JobQueRequests, ::testing::ValuesIn(kQueueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobQueTest, LoadJobCarriesTheModelFlagAndTheSecondNumber) {
    m_banks.modelFlag[7] = 1;
    DataBank_RequestLoadGroup("test", 7, 0x1234);
    Frame();
    EXPECT_EQ(m_banks.lastLoadArgument, 7 | 0x1234 << 16 | DATA_BANK_JOB_MODEL_FLAG);
    DataBank_RequestLoad("test", 8);
    Run("F4");
    EXPECT_EQ(m_banks.lastLoadArgument, 8);
}

TEST_F(JobQueTest, AFailedBankLoadsAgainOnTheNextRequest) {
    m_banks.state[9] = DATA_BANK_FAILED;
    m_banks.refs[9] = 1;
    Run("L9 L9");  // one retry, not two
    EXPECT_EQ(m_banks.refs[9], 3);
    EXPECT_EQ(CJobQue::GetUsedCount(), 1);
    Run("F4");
    EXPECT_EQ(m_banks.state[9], DATA_BANK_LOADED);
    Run("L9");  // loaded: only counted
    EXPECT_EQ(CJobQue::GetUsedCount(), 0);
    // A failed bank whose last reference went: the new request replaces the
    // pending release with a load.
    m_banks.state[10] = DATA_BANK_FAILED;
    m_banks.refs[10] = 1;
    Run("R10 L10");
    EXPECT_EQ(m_banks.refs[10], 1);
    EXPECT_EQ(CJobQue::FindPending(CJOBQUE_KIND_BANK, DATA_BANK_JOB_RELEASE, 10), nullptr);
    EXPECT_NE(CJobQue::FindPending(CJOBQUE_KIND_BANK, DATA_BANK_JOB_LOAD, 10), nullptr);
}

TEST_F(JobQueTest, OutOfRangeBanksAreRefused) {
    for (int32_t bank : {-1, 492, 0x10005}) {
        DebugCapture capture(1);
        EXPECT_EQ(DataBank_RequestLoad("test", bank), 0) << bank;
        EXPECT_EQ(DataBank_RequestLoadGroup("test", bank, 1), 0) << bank;
        EXPECT_EQ(DataBank_RequestRelease("test", bank), -1) << bank;
        EXPECT_TRUE(capture.Contains("is outside 0 to 491; refused")) << bank;
    }
    EXPECT_EQ(m_banks.refs[5], 0);  // 0x10005 did not fold onto bank 5
    EXPECT_EQ(CJobQue::GetUsedCount(), 0);
}

TEST_F(JobQueTest, RequestsWithEveryRecordTakenAreRefused) {
    Run("L1 F4 L2");  // bank 1 loaded, bank 2's load pending
    for (int32_t i = CJobQue::GetUsedCount(); i < CJobQue::kJobCount; ++i)
        ASSERT_EQ(CJobQue::RequestSetFlag(i % CJobQue::kFlagCount, i, 0), 1) << i;
    DebugCapture capture(1);
    EXPECT_EQ(DataBank_RequestLoad("test", 3), 0);
    EXPECT_EQ(m_banks.refs[3], 0);
    EXPECT_EQ(DataBank_RequestRelease("test", 1), -1);
    EXPECT_EQ(m_banks.refs[1], 1);
    EXPECT_TRUE(capture.Contains("all 512 job records are taken; bank 3 refused"));
    EXPECT_TRUE(capture.Contains("all 512 job records are taken; bank 1 refused"));
    EXPECT_EQ(CJobQue::AddJob(CJOBQUE_KIND_BANK, DATA_BANK_JOB_LOAD, 4, 0), 0);
    EXPECT_EQ(CJobQue::RequestSetFlag(0, 1, 0), 0);
    // What needs no new record still works: a second reference, and a release
    // that drops the pending load.
    EXPECT_EQ(DataBank_RequestLoad("test", 1), 1);
    EXPECT_EQ(m_banks.refs[1], 2);
    EXPECT_EQ(DataBank_RequestRelease("test", 2), 1);
    EXPECT_EQ(CJobQue::GetUsedCount(), CJobQue::kJobCount - 1);
    EXPECT_EQ(DataBank_RequestLoad("test", 3), 1);
    EXPECT_EQ(CJobQue::GetUsedCount(), CJobQue::kJobCount);
}

TEST_F(JobQueTest, FlagSlotsOutside0To31AreRefused) {
    CJobQue::SetFlag(0, 7);
    DebugCapture capture(1);
    for (int32_t slot : {-1, 32, 0x10000}) {
        EXPECT_EQ(CJobQue::SetFlag(slot, 5), 0) << slot;
        EXPECT_EQ(CJobQue::GetFlag(slot), 0) << slot;
        EXPECT_EQ(CJobQue::RequestSetFlag(slot, 5, 1), 0) << slot;
    }
    EXPECT_EQ(CJobQue::AddJob(CJOBQUE_KIND_FLAG, 1, 5 << 16 | 32, 0), 0);
    EXPECT_EQ(CJobQue::GetUsedCount(), 0);
    EXPECT_EQ(CJobQue::GetFlag(0), 7);  // not folded onto slot 0
    EXPECT_TRUE(capture.Contains("flag slot 32 is outside 0 to 31; refused"));
}

TEST_F(JobQueTest, SetFlagJobsRunInTurnAndEndTheFrame) {
    CJobQue::RequestSetFlag(3, 10, 0);
    CJobQue::RequestSetFlag(3, -2, 0);
    CJobQue::RequestSetFlag(4, 1, 0);
    CJobQue::RequestSetFlag(3, 6, 1);  // drops both pending jobs of slot 3
    EXPECT_EQ(CJobQue::GetUsedCount(), 2);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(CJobQue::GetFlag(4), 1);
    EXPECT_EQ(CJobQue::GetFlag(3), 0);
    CJobQue::RequestSetFlag(3, -2, 0);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(CJobQue::GetFlag(3), 6);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(CJobQue::GetFlag(3), -2);  // the value's sign survives
    EXPECT_EQ(Frame(), 0);
}

TEST_F(JobQueTest, MallocAndUnknownJobsFinishWithoutEndingTheFrame) {
    DebugCapture capture(2);
    CJobQue::AddJob(CJOBQUE_KIND_MALLOC, 1, 100, 0);
    CJobQue::AddJob(9, 1, 0, 0);
    CJobQue::RequestSetFlag(1, 5, 0);
    EXPECT_EQ(Frame(), 1);  // all three in one call
    EXPECT_EQ(CJobQue::GetFlag(1), 5);
    EXPECT_TRUE(capture.Contains("[CJobQue::DoAJob] unsupported 'MALLOC'"));
    EXPECT_EQ(CJobQue::GetUsedCount(), 0);
    // A release of a pending 'MALLOC' job drops it; else it is queued.
    CJobQue::AddJob(CJOBQUE_KIND_MALLOC, 1, 100, 0);
    CJobQue::RequestMallocRelease(100);
    EXPECT_EQ(CJobQue::GetUsedCount(), 0);
    CJobQue::RequestMallocRelease(100);
    EXPECT_NE(CJobQue::FindPending(CJOBQUE_KIND_MALLOC, 2, 100), nullptr);
}

TEST_F(JobQueTest, AddJobRules) {
    EXPECT_EQ(CJobQue::AddJob(CJOBQUE_KIND_BANK, 1, -1, 0), 0);  // negative argument
    EXPECT_EQ(CJobQue::AddJob(CJOBQUE_KIND_BANK, 1, 20, 0), 1);
    // The opposite operation on the same bank (low 16 bits) drops it.
    EXPECT_EQ(CJobQue::AddJob(CJOBQUE_KIND_BANK, 2, 20 | 3 << 16, 0), 0);
    EXPECT_EQ(CJobQue::GetUsedCount(), 0);
    CJobQue::AddJob(CJOBQUE_KIND_BANK, 1, 20, 0);
    EXPECT_EQ(CJobQue::AddJobEx(CJOBQUE_KIND_BANK, 2, 20, 0, 0), 0);  // no cancel: both stay
    EXPECT_EQ(CJobQue::GetUsedCount(), 2);
    EXPECT_EQ(CJobQue::AddJobEx(CJOBQUE_KIND_BANK, 1, 20, 1, 0), 1);
    EXPECT_EQ(CJobQue::FindPending(CJOBQUE_KIND_BANK, 2, 20), nullptr);
    // Front puts a job first in line.
    CJobQue::AddJob(CJOBQUE_KIND_BANK, 1, 21, 1);
    Frame();
    EXPECT_EQ(m_banks.log, "L21:start");
    EXPECT_EQ(CJobQue::FindPendingOldest(CJOBQUE_KIND_BANK, 1, 20)->argument, 20);
    EXPECT_EQ(CJobQue::FindPendingOldest(CJOBQUE_KIND_BANK, 1, 20 | 1 << 16), nullptr);
}

TEST_F(JobQueTest, AddJobsQueuesAListWithTheOperationOverride) {
    const CJobQue::JobSpec list[] = {{2, 1, 30}, {2, 1, 31}, {3, 1, 9 << 16 | 2}, {0, 0, 0}, {2, 1, 32}};
    EXPECT_EQ(CJobQue::AddJobs(list, 0), 3);
    // As releases the two bank jobs drop the loads; the set-flag job replaces
    // the pending one of its slot.
    EXPECT_EQ(CJobQue::AddJobs(list, 2), 1);
    EXPECT_EQ(CJobQue::GetUsedCount(), 1);
    EXPECT_NE(CJobQue::FindPending(CJOBQUE_KIND_FLAG, 2, 9 << 16 | 2), nullptr);
}

TEST_F(JobQueTest, CancelDropsPendingLoadsOnly) {
    m_banks.group[40] = m_banks.group[41] = 1;
    Run("L40 L41 L42 L43");
    CJobQue::RequestSetFlag(0, 1, 0);
    EXPECT_EQ(CJobQue::CancelGroupLoads(1), 1);
    EXPECT_EQ(CJobQue::CancelGroupLoads(1), 0);
    EXPECT_EQ(CJobQue::CancelLoad(42), 1);
    EXPECT_EQ(CJobQue::CancelAllLoads(), 1);
    EXPECT_EQ(CJobQue::GetUsedCount(), 1);
    EXPECT_EQ(m_banks.refs[40], 1);  // counts untouched
    EXPECT_EQ(CJobQue::CancelAll(), 1);
    EXPECT_EQ(CJobQue::GetUsedCount(), 0);
}

TEST_F(JobQueTest, ARequeuedStepGoesBehindThePendingJobs) {
    static int32_t calls = 0;
    static const DataBankJobHooks kRequeue = {
        [](int32_t, int32_t argument) { return ++calls == 1 && argument == 50 ? 3 : 1; },
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    CJobQue_SetBankHooks(&kRequeue);
    CJobQue::AddJob(CJOBQUE_KIND_BANK, 1, 50, 0);
    CJobQue::AddJob(CJOBQUE_KIND_BANK, 1, 51, 0);
    EXPECT_EQ(Frame(), 3);
    EXPECT_EQ(CJobQue::GetCurrent()->argument, 51);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(CJobQue::GetCurrent()->argument, 50);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(calls, 3);
    CJobQue_SetBankHooks(nullptr);
}

TEST_F(JobQueTest, DoAllJobsRunsTheQueueDryAndServicesBetweenSteps) {
    // The read completes on the clock: DoAllJobs must keep the clock moving.
    m_clock.SetStep(1000);
    DebugCapture quiet(2);  // no file server here
    AfsMountProgress_Create();
    Run("L5 L6 R7");
    CJobQue::RequestSetFlag(2, 8, 0);
    EXPECT_EQ(CJobQue::DoAllJobs(), 0);
    EXPECT_EQ(m_banks.state[5], DATA_BANK_LOADED);
    EXPECT_EQ(m_banks.state[6], DATA_BANK_LOADED);
    EXPECT_EQ(CJobQue::GetFlag(2), 8);
    EXPECT_EQ(CJobQue::GetUsedCount(), 0);
    EXPECT_EQ(AfsMountProgress_IsMounted(), 1);
    AfsMountProgress_Delete();
}

TEST_F(JobQueTest, FreeAllAndFreeGroupClearCountsAndRunAtOnce) {
    m_banks.group[10] = 1;
    m_banks.group[11] = 2;
    m_banks.group[12] = 0;
    Run("L10 F4 L11 F4 L12 F4");
    DebugCapture quiet(2);
    DataBank_FreeGroupNow(1);
    EXPECT_EQ(m_banks.resetFlag, 1);
    EXPECT_EQ(m_banks.state[10], DATA_BANK_UNLOADED);
    EXPECT_EQ(m_banks.state[11], DATA_BANK_LOADED);
    EXPECT_EQ(m_banks.refs[11], 0);  // groups 1 and 2 cleared
    EXPECT_EQ(m_banks.refs[12], 1);
    m_banks.log.clear();
    DataBank_FreeGroupNow(-1);  // counts reset, no job
    EXPECT_EQ(m_banks.log, "");
    DataBank_FreeAllNow();
    EXPECT_EQ(m_banks.log, "A");
    EXPECT_EQ(m_banks.state[11], DATA_BANK_UNLOADED);
    EXPECT_EQ(m_banks.refs[12], 0);
}

class JobQueListing : public JobQueTest {
protected:
    std::vector<std::string> Listing() {
        qvDebugPrintEnable();
        ::testing::internal::CaptureStdout();
        CJobQue::DebugPrint();
        const std::string text = ::testing::internal::GetCapturedStdout();
        qvDebugPrintDisable();
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(JobQueListing, ShowsTheCurrentJobAndAtMost32After) {
    Run("L0");
    EXPECT_TRUE(Listing().empty());  // pending, but nothing current
    Frame();
    CJobQue::RequestSetFlag(0, 1, 0);
    for (int32_t bank = 1; bank < 40; ++bank) DataBank_RequestLoad("test", bank);
    const std::vector<std::string> lines = Listing();
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[0], "DATABNK: DDM_boss(0)");
    EXPECT_EQ(lines[1], "FLAG");
    EXPECT_EQ(lines[2], "DATABNK: DDM_ch2_zp04(1)");
    EXPECT_EQ(lines[32], "DATABNK: DDM_stage_japan(31)");
}

TEST(JobQueWithout, OperationsWithoutTheQueueAnswerZero) {
    FakeBanks banks;
    EXPECT_EQ(CJobQue_Exists(), 0);
    EXPECT_EQ(DataBank_RequestLoad("test", 5), 0);
    EXPECT_EQ(banks.refs[5], 0);
    EXPECT_EQ(CJobQue::DoAJob(), 0);
    EXPECT_EQ(CJobQue::DoAllJobs(), 0);
    EXPECT_EQ(CJobQue::RequestSetFlag(0, 1, 0), 0);
    EXPECT_EQ(CJobQue::GetFlag(0), 0);
    EXPECT_EQ(CJobQue_Delete(), 0);
}

}  // namespace
