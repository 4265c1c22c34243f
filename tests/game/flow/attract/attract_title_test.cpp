// A coin while the title stands and the game explanation loads behind it,
// run in process through the game's own frame and root on the sample data
// set (the credit engine on the board, one coin a credit): every frame of
// the load is a title frame (its count goes on one a frame), and the credit
// display shows the new count within a few frames, on the title.
#include <gtest/gtest.h>

#include <string>

#include "board/credit/am_credit.h"
#include "board/credit/credit_cost.h"
#include "board/io/board.h"
#include "board/io/board_io.h"
#include "engine/data_bank/data_bank.h"
#include "game/flow/advertise/advts_title.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/credit/credit_ctrl.h"
#include "game/flow/game_exp/game_exp_ctrl.h"
#include "game/flow/game_exp/game_exp_play.h"
#include "game/flow/root/system_root.h"
#include "game/sprite/credit_disp/credit_disp.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/game/flow/mode_select/mode_select_credits.h"
#include "tests/game/flow/whole_game/powered_on_frame.h"

namespace {

constexpr int32_t kAttractMode = 3;
constexpr int32_t kTitleState = 6;

class AttractTitle : public PoweredOnFrameTest {
protected:
    AttractTitle() { m_unshaded = true; }
    void SetUp() override {
        PoweredOnFrameTest::SetUp();
        if (!m_poweredOn) return;
        static const SRootProbes probes = {[] { return 0u; }, [] { return 1; }, [] {}, [](MlTask*) {}};
        TSystemRoot::SetProbes(&probes);
        SetBoardEnabled(1);
        SetBoardPolling(1);
        ConfigureCredits(1, 1);
        if (HasFatalFailure()) return;
        m_credit = true;
    }
    void TearDown() override {
        if (m_credit) {
            SetCost1(0);
            SetCost3(0);
            amCreditExit();
            SetBoardPolling(0);
            SetBoardEnabled(0);
            TSystemRoot::SetProbes(nullptr);
        }
        PoweredOnFrameTest::TearDown();
    }
    static void Step() {
        AppFrame();
        HyFrameEnd();
    }
    static TAdvtsTitle* Title() {
        TAdvtsCtrl* ctrl = TAdvtsCtrl::Get();
        return ctrl != nullptr ? dynamic_cast<TAdvtsTitle*>(ctrl->GetCurrentScreen()) : nullptr;
    }
    static TAdvtsGameExpCtrl* Explanation() {
        TAdvtsCtrl* ctrl = TAdvtsCtrl::Get();
        return ctrl != nullptr ? dynamic_cast<TAdvtsGameExpCtrl*>(ctrl->GetGameExp()) : nullptr;
    }
    // The root's credit display.
    static TCreditDisp* CreditDisplay() {
        TSystemRoot* root = AppGetRootTask();
        for (MlTask* t = root != nullptr ? root->GetFirstChild() : nullptr; t != nullptr; t = t->GetNext())
            if (auto* d = dynamic_cast<TCreditDisp*>(t)) return d;
        return nullptr;
    }
    static int32_t Credits() {
        int32_t c = 0, p = 0, q = 1;
        CCreditCtrl::GetCreditCount(&c, &p, &q);
        return c;
    }
    // One frame of the standing title: its count one further (or, after a
    // coin, started again), still on the title.
    void TitleFrame(const std::string& when, bool coin = false) {
        TAdvtsTitle* title = Title();
        ASSERT_NE(title, nullptr) << when;
        const float before = title->GetTimer();
        Step();
        ASSERT_EQ(Title(), title) << when << ": the title is gone";
        if (coin && title->GetTimer() == 1.0f) return;
        EXPECT_EQ(title->GetTimer(), before + 1.0f) << when << ": a title frame left out";
    }

    bool m_credit = false;
};

TEST_F(AttractTitle, ACoinWhileTheExplanationLoadsBehindItShowsItsCreditWithinAFewFramesAndTheFramesGoOn) {
    TSystemRoot* root = AppGetRootTask();
    ASSERT_NE(root, nullptr);
    root->RequestMode(kAttractMode);
    // The information page and the movie finish as soon as they are up.
    for (int i = 0; i < 600 && Title() == nullptr; ++i) {
        Step();
        TAdvtsCtrl* ctrl = TAdvtsCtrl::Get();
        if (ctrl != nullptr && ctrl->GetCurrentScreen() != nullptr && Title() == nullptr)
            ctrl->GetCurrentScreen()->SetStatusWord(ctrl->GetCurrentScreen()->GetStatusWord() |
                                                    ML_TASK_STATUS_FINISHED);
    }
    ASSERT_NE(Title(), nullptr);
    TCreditDisp* display = CreditDisplay();
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->GetStep(), 1) << "the credit display is built on bank 167";
    ASSERT_EQ(Credits(), 0);

    // The title's own frames up to its signal, then the explanation behind it.
    for (int i = 0; i < 700 && Explanation() == nullptr; ++i) {
        TitleFrame("before the explanation");
        if (HasFatalFailure()) return;
    }
    ASSERT_NE(Explanation(), nullptr) << "no explanation made ahead of the title's end";
    EXPECT_GE(Title()->GetTimer(), TAdvtsTitle::kSignalFrames);
    EXPECT_FALSE(DataBank_IsReady(ADVTS_EXP_BANK)) << "the explanation's banks load behind the title";

    // A coin while it loads: the count the display reads (and draws) follows
    // within a few frames, on the title.
    const int32_t rootFrames = root->GetFramesInMode();
    int steps = 0;
    ASSERT_EQ(amCreditInsertCoins(0, 1), 1);
    int frames = 0;
    for (; frames < 10 && Credits() != 1; ++frames, ++steps) TitleFrame("after the coin", true);
    EXPECT_LE(frames, 3) << "frames before the credit changed";
    ASSERT_EQ(Credits(), 1);
    TitleFrame("after the credit changed", true);
    ++steps;
    EXPECT_EQ(TAdvtsCtrl::GetCurrentStep(), 2) << "the title's step, whose credit the display shows";
    EXPECT_NE(display->IsShown(CREDIT_SLOT_LABEL), 0) << "the credit label and its count are drawn";

    // Every frame of the explanation's load and game set-up is a title frame,
    // until the explanation is ready behind the title.
    int loadFrames = 0;
    for (; loadFrames < 1500; ++loadFrames) {
        TAdvtsGameExpCtrl* exp = Explanation();
        if (exp != nullptr && (exp->GetStatusWord() & ADVTS_GAME_EXP_READY) != 0) break;
        if (Title() == nullptr || TAdvtsCtrl::Get()->GetState() != kTitleState) break;
        TitleFrame("while the explanation loads");
        ++steps;
        if (HasFatalFailure()) return;
    }
    ASSERT_NE(Explanation(), nullptr);
    // The root's own count: one frame a step, none spent elsewhere.
    EXPECT_EQ(root->GetFramesInMode() - rootFrames, steps);
    EXPECT_GT(loadFrames, 0) << "the explanation was ready before the coin";
    EXPECT_TRUE(DataBank_IsReady(ADVTS_EXP_BANK));
    EXPECT_EQ(Credits(), 1);
}

}  // namespace
