// The play-time overlay on a marked bank 98 with the game timer's total set:
// the time in hundredths (single precision, truncated), the shown time
// capped at 99:59.99 while GetTime stays uncapped, the six digits drawn with
// the digit shapes (items 17 to 26) at the layout's places around the frame
// (item 6), nothing before the bank loads or while hidden.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/flow/game_timer/game_timer.h"
#include "game/sprite/battle_hud/battle_hud.h"
#include "tests/game/sprite/overlay_fixture.h"

namespace {

// The timer sits in a task system of its own, so the total stays at whatever SetTotal wrote until
// the test changes it. A test sets the total first and then checks what the overlay makes of it.
class BattleHud : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // A skip or fatal failure in the base returns from the base's SetUp alone, so this one
        // must stop itself before building on a half-made fixture.
        if (IsSkipped() || HasFatalFailure()) return;
        // A timer no frame runs: its elapsed frames are the running total.
        m_timerSystem = std::make_unique<MlTaskSystem>();
        m_timer = TGameTimer::Create(new MlTask(m_timerSystem.get()));
        GameTimerClearTotal();
        // The cases from 359999.5 frames on lie past this limit and still expect GetTime to follow
        // the total.
        GameTimerSetLimit(100000.0f);
    }
    void TearDown() override {
        m_timerSystem.reset();
        OverlayTest::TearDown();
    }
    void SetTotal(float frames) { m_timer->m_elapsed = frames; }

    std::unique_ptr<MlTaskSystem> m_timerSystem;
    TGameTimer* m_timer = nullptr;
};

TEST_F(BattleHud, TheTimeIsTheTotalInHundredthsCappedWhenShown) {
    const struct {
        float frames;
        // Hundredths come from frames at 60 a second: 3599.5 * 100 / 60 = 5999.17, cut to 5999.
        // The cap of 599999 is 99 * 6000 + 59 * 100 + 99.
        int32_t time, shown;
        int32_t digits[6];
    } cases[] = {
        {0.0f, 0, 0, {0, 0, 0, 0, 0, 0}},
        {3600.0f, 6000, 6000, {0, 1, 0, 0, 0, 0}},       // 01:00.00
        {3599.5f, 5999, 5999, {0, 0, 5, 9, 9, 9}},       // 00:59.99
        {35999.5f, 59999, 59999, {0, 9, 5, 9, 9, 9}},    // 09:59.99
        {359999.5f, 599999, 599999, {9, 9, 5, 9, 9, 9}},  // 99:59.99
        {360000.0f, 600000, 599999, {9, 9, 5, 9, 9, 9}},  // past the cap
        {600000.0f, 1000000, 599999, {9, 9, 5, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        SetTotal(c.frames);
        TBattleHud* hud = TBattleHud::Create(m_root);
        EXPECT_EQ(hud->GetTime(), c.time) << "at construction";
        // Changing the total between construction and the first frame catches an overlay that
        // keeps the value its constructor read.
        SetTotal(0.0f);
        Frame();
        EXPECT_EQ(hud->GetTime(), 0) << "read again every frame";
        SetTotal(c.frames);
        Frame();
        EXPECT_EQ(hud->GetTime(), c.time);
        EXPECT_EQ(hud->GetShownTime(), c.shown);
        int32_t digits[6];
        // Digits gets the shown time because 600000 hundredths are 100 minutes, one digit more
        // than the two places for minutes.
        TBattleHud::Digits(hud->GetShownTime(), digits);
        EXPECT_EQ(std::vector<int32_t>(digits, digits + 6), std::vector<int32_t>(c.digits, c.digits + 6));
        hud->Kill();
        Frame();
    }
}

TEST_F(BattleHud, ShownItDrawsTheFrameAndSixDigitsAtTheLayoutsPlaces) {
    LoadMarked(OVERLAY_BATTLE_BANK);
    // Mode 1 halves the x places (97 to 48.5) but not y, which goes from 730 to 413; its offset of
    // 48 moves frame and digits alike.
    const struct {
        int32_t mode;
        float frameX, frameY;
        float x[6], y;
    } cases[] = {
        {7, 0.0f, 0.0f, {56.0f, 71.0f, 97.0f, 112.0f, 142.0f, 157.0f}, 730.0f},
        {1, 0.0f, 48.0f, {28.0f, 35.5f, 48.5f, 56.0f, 71.0f, 78.5f}, 48.0f + 413.0f},
    };
    SetTotal(3723.0f);  // 6205 hundredths: 01:02.05
    const int32_t digits[6] = {0, 1, 0, 2, 0, 5};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetScreenMode(c.mode);
        TBattleHud* hud = TBattleHud::Create(m_root);
        Frame();
        // Checked before the empty draw, so that the emptiness comes from being hidden and not
        // from a missing build.
        ASSERT_EQ(hud->IsBuilt(), 1);
        EXPECT_TRUE(DrawnItems().empty()) << "created hidden";
        hud->Show();
        // The lists are compared in drawing order: the frame, then the digits from left to right,
        // a 2 being item 19.
        std::vector<OverlayDrawn> want = {At(6, c.frameX, c.frameY)};
        for (int32_t i = 0; i < 6; ++i) want.push_back(At(17 + digits[i], c.x[i], c.y));
        EXPECT_EQ(DrawnItems(), want);
        hud->Hide();
        SetTotal(3724.0f);
        Frame();
        EXPECT_EQ(hud->GetTime(), 6206) << "counts on while hidden";
        EXPECT_TRUE(DrawnItems().empty());
        SetTotal(3723.0f);
        hud->Kill();
        Frame();
    }
}

TEST_F(BattleHud, NothingIsDrawnBeforeBank98LoadsThenItBuildsOnce) {
    TBattleHud* hud = TBattleHud::Create(m_root);
    // Show is called before there is anything to show and is not repeated after the load, so the
    // overlay has to remember it.
    hud->Show();
    Frames(3);
    EXPECT_EQ(hud->IsBuilt(), 0);
    EXPECT_TRUE(DrawnItems().empty());
    LoadMarked(OVERLAY_BATTLE_BANK);
    Frame();
    EXPECT_EQ(hud->IsBuilt(), 1);
    EXPECT_EQ(DrawnItems().size(), 7u);
}

}  // namespace
