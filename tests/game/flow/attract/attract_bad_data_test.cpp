// The attract cycle on damaged banks: a bank that cannot be read (missing or
// garbage) is named with its file and the reason, and the screen that waits
// for it goes on or ends without it, so the cycle comes round to mode 3 (the
// explanation's own loads are tested with its control).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "game/flow/info/advts_board_id.h"
#include "game/flow/warning/warning_marker.h"
#include "tests/game/flow/attract/attract_fixture.h"
#include "tests/game/flow/damaged_bank.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kCycleFrames = 3000;

class AttractBadData : public AttractTest {
protected:
    // The screens as "state name" until the controller asks for mode 3 (or
    // frames run out). The test ends each screen once it is up, but for the
    // demonstration, which must end by itself when its bank never comes; the
    // explanation reports itself ready and finished at once.
    std::vector<std::string> RunCycle(bool demoEndsByItself) {
        std::vector<std::string> seen;
        MlTask* finished = nullptr;
        for (int frame = 0; frame < kCycleFrames && Ctrl() != nullptr; ++frame) {
            FlowFrame();
            if (m_flowRoot->GetRequestPending() != 0) break;
            if (MlTask* exp = Ctrl()->GetGameExp(); exp != nullptr && Ctrl()->GetState() == 7)
                exp->SetStatusWord(exp->GetStatusWord() | ADVTS_GAME_EXP_READY | ML_TASK_STATUS_FINISHED);
            MlTask* s = Ctrl()->GetCurrentScreen();
            if (s == nullptr) finished = nullptr;
            if (s != nullptr && s != finished) {
                seen.push_back(std::to_string(Ctrl()->GetState()) + " " + ScreenName(s));
                if (!(demoEndsByItself && ScreenName(s) == "demo")) Finish(s);
                finished = s;
            }
        }
        return seen;
    }

    ScopedStateDir m_stateDir;
};

TEST_F(AttractBadData, AnUnreadableBankIsNamedAndTheCycleComesRoundWithoutIt) {
    const std::vector<std::string> full = {"4 info", "5 movie", "6 title", "8 demo", "9 ranking"};
    const struct {
        int32_t bank;
        bool garbage;  // else missing
        const char* who;
        const char* after;  // what the game does without it
    } cases[] = {
        {ADVTS_NOTICE_BANK, false, "[Advertise]", "the notice is not shown"},
        {ADVTS_BANK, true, "[Advertise]", "the attract screens go on without their art"},
        {ADVTS_DEMO_BANK, true, "[AdvertiseDemo]", "the demonstration is skipped"},
    };
    for (const auto& c : cases) {
        const std::string stem = DataBank_GetName(c.bank);
        SCOPED_TRACE(stem);
        ASSERT_GT(DamageBankFiles(m_dir.Path(), c.bank, c.garbage), 0);
        DebugCapture log;
        AdvtsSetTurns(0, 0);
        StartAttract(0);
        EXPECT_EQ(RunCycle(c.bank == ADVTS_DEMO_BANK), full);
        EXPECT_EQ(m_flowRoot->GetRequestPending(), 1);
        EXPECT_EQ(m_flowRoot->GetRequestedMode(), 3);
        EXPECT_TRUE(log.Contains(std::string(c.who) + " bank " + std::to_string(c.bank) + " \"" + stem +
                                 ".bnk\" cannot be read: " + c.after))
            << log.Text();
        m_flowRoot.reset();
        m_flow.reset();
        CJobQue::DoAllJobs();  // the banks released: the next case reads them again
        // The next case starts from a whole set.
        ASSERT_TRUE(AdvertiseBanksWrite(m_dir.Path()));
    }
}

TEST_F(AttractBadData, AWarningThatCannotBeReadIsLeftForALaterStart) {
    std::filesystem::remove(m_stateDir.Path() + "/var/warning");
    ASSERT_GT(DamageBankFiles(m_dir.Path(), ADVTS_BANK, false), 0);
    DebugCapture log;
    StartAttract(0, 0, 2);
    for (int frame = 0; frame < 60 && m_flowRoot->GetRequestPending() == 0; ++frame) FlowFrame();
    EXPECT_EQ(m_flowRoot->GetRequestPending(), 1);
    EXPECT_EQ(m_flowRoot->GetRequestedMode(), 3);
    EXPECT_FALSE(WarningMarkerExists()) << "the warning was never shown";
    EXPECT_NE(log.Text().find("[Warning] bank 90 \"" + std::string(DataBank_GetName(ADVTS_BANK)) +
                              ".bnk\" cannot be read: the warning is not shown"),
              std::string::npos)
        << log.Text();
}

TEST_F(AttractBadData, BoardIdentifiersWithoutTheirDigitsAreNotShown) {
    ASSERT_GT(DamageBankFiles(m_dir.Path(), ADVTS_BANK, true), 0);
    DebugCapture log;
    DataBank_RequestLoad("AttractBadData", ADVTS_BANK);  // as the attract controller holds it
    auto* ids = new TAdvtsBoardId(m_root);
    for (int i = 0; i < 60 && ids->GetState() == 0; ++i) Frame();
    EXPECT_EQ(ids->GetState(), 3);
    EXPECT_TRUE(log.Contains("[BoardId] bank 90 \"" + std::string(DataBank_GetName(ADVTS_BANK)) +
                             ".bnk\" cannot be read: the board identifiers are not shown"))
        << log.Text();
    ids->Kill();
    Frame();
    DataBank_RequestRelease("AttractBadData", ADVTS_BANK);
}

}  // namespace
