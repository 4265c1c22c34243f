// The mode select's screen without pictures: which modes are offered for
// the credits in the machine, the cursor by the gun's half of the screen,
// the input delay, the confirmation by trigger or time-out, the status
// bytes and the extra payment.
#include "game/flow/mode_select/mode_select_screen.h"

#include <gtest/gtest.h>

#include "board/credit/am_credit.h"
#include "game/flow/credit/credit_ctrl.h"
#include "board/io/board.h"
#include "board/io/board_io.h"
#include "framework/app/screen_mode.h"
#include "framework/core/clock.h"
#include "framework/core/fake_clock.h"
#include "framework/core/frame_timer.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/rank/rank.h"
#include "tests/game/flow/game_sequence/sequence_fixture.h"
#include "tests/game/flow/mode_select/mode_select_credits.h"
#include "tests/support/temp_dir.h"

namespace {

class ModeSelectTest : public SequenceTest {
protected:
    void SetUp() override {
        PlSysClockInit();
        SequenceTest::SetUp();
        SetBoardEnabled(1);
        SetBoardPolling(1);
        StartGameTimer();
    }
    void TearDown() override {
        SequenceTest::TearDown();
        SetBoardPolling(0);
        SetBoardEnabled(0);
        amCreditExit();
        for (auto set : {SetCost1, SetCost2, SetCost3, SetCost4}) set(0);
    }
    // The versus (cost 1) and story (cost 3) prices and the coins put in;
    // the start (the cheaper price) paid already.
    void Configure(int cost1, int cost3, int coins) { ModeSelectConfigureCredits(cost1, cost3, coins); }
    // The screen, run to its choosing step (fade done, input delay over).
    TGameModeSelectScreen* Open() {
        m_screen = new TGameModeSelectScreen(m_root, nullptr);
        Frame();
        Frame();
        return m_screen;
    }
    void Aim(int16_t x, uint8_t onScreen, uint8_t trigger = 0) {
        InputFrame f{};
        f.x = x;
        f.y = 100;
        f.onScreen = onScreen;
        f.triggerPressed = trigger;
        PlayerSync::WriteInput(&f, 0);
    }
    int32_t HalfWidth() {
        int32_t w = 0, h = 0;
        ScreenModeGetSize(&w, &h);
        return w / 2;
    }
    void Delay() {
        for (int i = 0; i < 11; ++i) Frame();
    }

    ScopedStateDir m_state;
    PlFakeClock m_clock{5000000000, 0};
    TGameModeSelectScreen* m_screen = nullptr;
};

TEST_F(ModeSelectTest, EqualCostsOfferBothWithTheCursorOnStory) {
    Configure(1, 1, 1);
    Open();
    EXPECT_EQ(m_screen->GetOption(0)->GetAvailability(), MODE_OPTION_AVAILABLE);
    EXPECT_EQ(m_screen->GetOption(1)->GetAvailability(), MODE_OPTION_AVAILABLE);
    EXPECT_EQ(m_screen->GetCursor(), 1);
    EXPECT_NE(m_screen->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    EXPECT_FLOAT_EQ(GameTimerGetLimit(), 20.0f * 60.0f);
}

TEST_F(ModeSelectTest, ADearerVersusShowsTheMissingCreditsUntilTheCoinArrives) {
    Configure(3, 1, 1);  // story paid; versus needs 2 more
    Open();
    TGameModeSelectOption* versus = m_screen->GetOption(0);
    // Without pictures its entering animation ends at once.
    EXPECT_EQ(versus->GetAvailability(), MODE_OPTION_UNAVAILABLE);
    EXPECT_EQ(m_screen->GetCursor(), 1);
    EXPECT_EQ(versus->GetMissing(), 2);
    Delay();
    Aim(10, 1);  // a gun on the versus half moves nothing yet
    Frame();
    EXPECT_EQ(m_screen->GetCursor(), 1);
    amCreditInsertCoins(0, 1);
    CCreditCtrl::Update();
    Frame();
    CCreditCtrl::Update();
    EXPECT_EQ(versus->GetMissing(), 1);
    EXPECT_EQ(versus->GetAvailability(), MODE_OPTION_UNAVAILABLE);
    amCreditInsertCoins(0, 1);
    CCreditCtrl::Update();
    Frame();
    EXPECT_EQ(m_screen->GetCursor(), 0);
    EXPECT_NE(versus->GetAvailability(), MODE_OPTION_UNAVAILABLE);
    EXPECT_EQ(versus->GetMissing(), 0);
}

TEST_F(ModeSelectTest, TheGunsHalfMovesTheCursorOnlyOnScreen) {
    Configure(1, 1, 1);
    Open();
    Delay();
    struct Case {
        int16_t x;
        uint8_t onScreen;
        int32_t cursor;
    };
    const int16_t half = int16_t(HalfWidth());
    for (const Case& c : {Case{half, 1, 0}, Case{int16_t(half + 1), 1, 1}, Case{0, 0, 1}, Case{0, 1, 0},
                          Case{int16_t(half + 50), 0, 0}}) {
        Aim(c.x, c.onScreen);
        Frame();
        EXPECT_EQ(m_screen->GetCursor(), c.cursor) << c.x << " " << int(c.onScreen);
    }
}

TEST_F(ModeSelectTest, TheFirstTenFramesIgnoreTheTriggerThenItConfirms) {
    Configure(1, 1, 1);
    Open();
    Aim(0, 1, 1);
    for (int i = 0; i < 9; ++i) {
        Frame();
        ASSERT_EQ(m_screen->GetStep(), 2) << i;
    }
    int frames = 0;
    while (m_screen->GetStep() < 4 && frames < 5) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(m_screen->GetStep(), 4);  // fade done at once: paid, finished
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_VERSUS), 1);
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_PLAY_MODE), 1);
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_CHALLENGE), 1);
    EXPECT_NE(m_screen->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u);
    EXPECT_EQ(GameTimerIsRunning(), 0);
}

TEST_F(ModeSelectTest, ATimeOutConfirmsTheCursor) {
    Configure(1, 1, 1);
    Open();
    Aim(0, 0);
    Delay();
    ASSERT_EQ(m_screen->GetStep(), 2);
    int frames = 0;
    while (m_screen->GetStep() < 4 && frames < 2000) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(m_screen->GetStep(), 4);
    EXPECT_GE(frames, 1170);  // 20 seconds from the set-up
    EXPECT_LE(frames, 1200);
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_VERSUS), 0);  // the cursor stayed on story
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_PLAY_MODE), 0);
}

}  // namespace
