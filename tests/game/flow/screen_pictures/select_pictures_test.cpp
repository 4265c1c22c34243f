// What a player sees of the mode select and the character select in
// display modes 1 and 7: both mode panels with the one under the cursor
// lit, the count of credits an option lacks on its cover; the row of
// portraits in the slots the gun picks from, the cursor's slot framed and
// its character large.
#include <gtest/gtest.h>

#include "board/credit/am_credit.h"
#include "board/credit/credit_cost.h"
#include "board/io/board.h"
#include "board/io/board_io.h"
#include "framework/core/clock.h"
#include "framework/core/fake_clock.h"
#include "game/flow/chara_select/player_select_ctrl.h"
#include "game/flow/chara_select/player_select_slots.h"
#include "game/flow/credit/credit_ctrl.h"
#include "game/flow/mode_select/mode_select_ctrl.h"
#include "tests/game/flow/mode_select/mode_select_credits.h"
#include "tests/game/flow/screen_pictures/screen_picture_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/flow_spr_banks.h"

namespace {

using PlayerSees = ScreenPicture;

// The picture of the character select once its fade is done; the slot
// under the cursor is the character's.
TEST_P(PlayerSees, TheCharacterSelectShowsThePortraitsWhereTheGunPicksThem) {
    const bool narrow = CBackupMgr::IsNarrowScreen() != 0;
    EXPECT_EQ(narrow, m_width == 640);
    TGamePlayerSelectCtrl::Create(m_root, nullptr);
    for (int i = 0; i < 60; ++i) Step();
    const auto windowShare = [this](int x0, int y0, int x1, int y1, const SprColour& c) {
        int n = 0, of = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++of) n += Near(At(x, y), c) ? 1 : 0;
        return of > 0 ? double(n) / of : 0.0;
    };
    for (int32_t cursor : {0, 2}) {
        SCOPED_TRACE(cursor);
        if (cursor != 0) {
            // The gun on slot 2 moves the cursor there.
            int32_t r[4];
            SelectSlotRect(cursor, narrow, r);
            Aim((r[0] + r[2]) / 2, (r[1] + r[3]) / 2, false);
            Step();
            Step();
        }
        Shoot();
        EXPECT_GT(Share({600, 440, 30, 30}, PLAYER_SELECT_BACKDROP_COLOUR), 0.95) << "backdrop";
        EXPECT_GT(Bright({PLAYER_SELECT_TITLE_X, PLAYER_SELECT_TITLE_Y, 13 * 16, 32}), 400) << "the title";
        for (int32_t slot = 0; slot < 6; ++slot) {
            int32_t r[4];
            SelectSlotRect(slot, narrow, r);
            const SprColour& colour = PLAYER_SELECT_PORTRAIT_COLOURS[slot];
            EXPECT_GT(windowShare(r[0] + 2, r[1] + 2, r[2] - 2, r[3] - 2, colour), 0.95) << "portrait " << slot;
            // The frame stands around the cursor's slot only.
            const double frame = windowShare(r[0] - 3, r[1] + 2, r[0] - 1, r[3] - 2, PLAYER_SELECT_CURSOR_COLOUR);
            if (slot == cursor) EXPECT_GT(frame, 0.95) << "the cursor's frame";
            else EXPECT_EQ(frame, 0.0) << "a frame at slot " << slot;
        }
        const PlayerSelectPlace& l = PLAYER_SELECT_LARGE;
        EXPECT_GT(Share({l.x, l.y, l.w, l.h}, PLAYER_SELECT_PORTRAIT_COLOURS[cursor]), 0.95) << "large portrait";
        EXPECT_GT(Bright({PLAYER_SELECT_NAME_X, PLAYER_SELECT_NAME_Y, 9 * 16, 32}), 200) << "the character's name";
    }
}

class ModeSelectPicture : public ScreenPicture {
protected:
    void SetUp() override {
        PlSysClockInit();
        ScreenPicture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SetBoardEnabled(1);
        SetBoardPolling(1);
        // An overseas cabinet: its bank has the narrow screen's variant
        // (region 0's one file serves both screens; UseHomeRegion).
        BoardIoGetBlock()->mainBoard.region = 1;
    }
    void TearDown() override {
        BoardIoGetBlock()->mainBoard.region = 0;
        SetBoardPolling(0);
        SetBoardEnabled(0);
        amCreditExit();
        for (auto set : {SetCost1, SetCost2, SetCost3, SetCost4}) set(0);
        ScreenPicture::TearDown();
    }
    // Versus (cost 1) and story (cost 3) prices and the coins put in, the
    // start paid.
    static void Configure(int cost1, int cost3, int coins) { ModeSelectConfigureCredits(cost1, cost3, coins); }
    // Region 0: one bank, laid out for the wide screen, on either screen.
    static void UseHomeRegion() { BoardIoGetBlock()->mainBoard.region = 0; }
    void ExpectBothPanelsAndTheCursorsLit();
    void ExpectTheCreditsAnOptionLacks();
    ScopedStateDir m_state;
    PlFakeClock m_clock{5000000000, 0};
};

constexpr ScreenRect kVersusPanel = {60, 200, 220, 80}, kStoryPanel = {380, 200, 220, 80};

void ModeSelectPicture::ExpectBothPanelsAndTheCursorsLit() {
    Configure(1, 1, 1);
    TGameModeSelectCtrl::Create(m_root);
    for (int i = 0; i < 40; ++i) Step();
    Shoot();
    EXPECT_GT(Share({10, 420, 40, 40}, MODE_SELECT_BACKDROP_COLOUR), 0.95) << "backdrop";
    EXPECT_GT(Bright({208, 60, 264, 48}), 500) << "the title";
    // Equal prices: the cursor starts on story. A panel's corner is clear of its caption.
    const ScreenRect versusCorner = {62, 202, 30, 14}, storyCorner = {382, 202, 30, 14};
    EXPECT_GT(Share(versusCorner, MODE_SELECT_PANEL_COLOUR), 0.95) << "versus dim";
    EXPECT_GT(Share(storyCorner, MODE_SELECT_STORY_COLOUR), 0.95) << "story lit";
    EXPECT_GT(Bright(kVersusPanel), 300) << "VERSUS";
    EXPECT_GT(Bright(kStoryPanel), 300) << "STORY";
    EXPECT_EQ(Share({300, 200, 60, 80}, MODE_SELECT_PANEL_COLOUR), 0.0) << "the panels stand apart";
    // The gun on the left half lights versus.
    Aim(X(100), Y(240), false);
    for (int i = 0; i < 15; ++i) Step();
    Shoot();
    EXPECT_GT(Share(versusCorner, MODE_SELECT_VERSUS_COLOUR), 0.95) << "versus lit";
    EXPECT_GT(Share(storyCorner, MODE_SELECT_PANEL_COLOUR), 0.95) << "story dim";
}

// Versus costs 3, story 1, one credit in: versus lacks 2, shown under its
// covered panel, whose word shows through the cover, dimmed; story stays
// open.
void ModeSelectPicture::ExpectTheCreditsAnOptionLacks() {
    Configure(3, 1, 1);
    TGameModeSelectCtrl::Create(m_root);
    for (int i = 0; i < 40; ++i) Step();
    Shoot();
    EXPECT_EQ(Share({62, 202, 30, 14}, MODE_SELECT_PANEL_COLOUR), 0.0) << "versus covered";
    EXPECT_GT(Share({62, 202, 30, 14}, MODE_SELECT_COVERED), 0.95) << "versus covered";
    EXPECT_GT(Bright(kVersusPanel, ModeSelectCovered(SPR_WHITE)[0] - 20), 300) << "VERSUS under its cover";
    EXPECT_EQ(Bright(kVersusPanel), 0) << "VERSUS dimmed";
    EXPECT_GT(Share({382, 202, 30, 14}, MODE_SELECT_STORY_COLOUR), 0.95) << "story lit";
    EXPECT_GT(Bright({58, 300, 224, 32}), 300) << "the caption";
    EXPECT_EQ(Bright({378, 300, 224, 32}), 0) << "no caption under story";
    // The digit in its frame's place, and not where the other's would be.
    const ScreenRect count = {60 + MODE_SELECT_COUNT_LEFT, MODE_SELECT_COUNT_TOP, 24, 40};
    EXPECT_GT(Bright(count), 20) << "the count";
    EXPECT_EQ(Bright({380 + MODE_SELECT_COUNT_LEFT, MODE_SELECT_COUNT_TOP, 24, 40}), 0);
    EXPECT_EQ(Bright({0, 0, 40, 40}), 0) << "nothing at the corner";
}

TEST_P(ModeSelectPicture, BothPanelsShowAndTheCursorsIsLit) { ExpectBothPanelsAndTheCursorsLit(); }

TEST_P(ModeSelectPicture, AnOptionThatCannotBePaidShowsTheCreditsItLacks) { ExpectTheCreditsAnOptionLacks(); }

// Region 0's bank has no narrow variant: on the 640 x 480 screen its wide
// art stood 1:1, the title running off the right edge and the story panel
// outside the window.
TEST_P(ModeSelectPicture, TheHomeRegionsOneBankIsLaidOutOnEitherScreen) {
    UseHomeRegion();
    ExpectBothPanelsAndTheCursorsLit();
    EXPECT_EQ(Bright({560, 40, 80, 48}), 0) << "the title ends inside the window";
}

TEST_P(ModeSelectPicture, TheHomeRegionsCountOfMissingCreditsStandsInItsFrame) {
    UseHomeRegion();
    ExpectTheCreditsAnOptionLacks();
}

SCREEN_PICTURE_MODES(PlayerSees);
SCREEN_PICTURE_MODES(ModeSelectPicture);

}  // namespace
