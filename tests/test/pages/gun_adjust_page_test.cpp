// The gun adjustment page: trigger pulls record the raw readings on the value
// rows, TEST and off-screen pulls act only on the command rows, DEFAULT,
// CHECK through the calibration mapping, and EXIT keeping the spare value.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/helpers/gun_cal.h"
#include "test/pages/gun_adjust_page.h"
#include "tests/test/pages/game_page_harness.h"

namespace {

struct RecordingGunPage : TCL_GUN_ADJUST_MENU {
    void DrawCursorImage(int x, int y) override { cursors.push_back({x, y}); }
    std::vector<std::pair<int, int>> cursors;
};

JvsInputState Gun(uint16_t x, uint16_t y, bool trigger, bool offScreen = false) {
    JvsInputState s;
    s.gunX = x;
    s.gunY = y;
    s.trigger = trigger;
    s.offScreen = offScreen;
    return s;
}

class GunAdjustPage : public GamePageHarness {
protected:
    void SetUp() override {
        GamePageHarness::SetUp();
        Open(&m_page);
        Settle();
    }
    // The NEW column's text of value row k (TOP, LEFT, CENTER X, Y, RIGHT, BOTTOM).
    std::string NewText(int k) {
        const int cw = m_draw.GetCharWidth(), ch = m_draw.GetCharHeight();
        const int row = 5 + k;  // title on 2, its blank row, header on 4, TOP on 5
        for (const auto& s : m_draw.shadows)
            if (s.x == (11 + 16) * cw && s.y == row * ch) return s.text;
        return "?";
    }
    void Pull(int x, int y, bool offScreen = false) {
        Frame(0, Gun(uint16_t(x), uint16_t(y), true, offScreen));
        Frame(0, Gun(uint16_t(x), uint16_t(y), false, offScreen));
    }

    RecordingGunPage m_page;
};

TEST_F(GunAdjustPage, TriggerOnTopStoresGunYAndTestDoesNothing) {
    Service();  // EXIT -> TOP
    ASSERT_EQ(m_page.GetCursor(), TCL_GUN_ADJUST_MENU::ROW_TOP);
    const uint16_t before = m_page.GetNew()[0];
    Test();
    EXPECT_EQ(m_page.GetNew()[0], before);
    Pull(0x4000, 0x2345);
    EXPECT_EQ(m_page.GetNew()[0], 0x2345);
    EXPECT_EQ(NewText(0), "23");
    Service(2);  // LEFT, CENTER X
    Pull(0x7F00, 0x8100);
    EXPECT_EQ(m_page.GetNew()[2], 0x7F00);
    EXPECT_EQ(m_page.GetNew()[3], 0x8100);
}

TEST_F(GunAdjustPage, OffScreenPullsActOnlyOnCommandRows) {
    Service();
    Pull(0x4000, 0x2345, true);  // TOP: nothing
    EXPECT_EQ(m_page.GetNew()[0], m_page.GetOld()[0]);
    Service(5);  // LEFT, CENTER X, RIGHT, BOTTOM, DEFAULT
    ASSERT_EQ(m_page.GetCursor(), TCL_GUN_ADJUST_MENU::ROW_DEFAULT);
    Pull(0, 0, true);
    const char* expected[] = {"10", "10", "80", "80", "f0", "f0"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(NewText(k), expected[k]) << k;
    Service();  // CANCEL, by TEST: back to OLD
    Test();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(m_page.GetNew()[k], m_page.GetOld()[k]);
}

TEST_F(GunAdjustPage, CheckDrawsTheCursorOnTheCentreMark) {
    Service(6);
    Test();  // DEFAULT
    Service(2);
    ASSERT_EQ(m_page.GetCursor(), TCL_GUN_ADJUST_MENU::ROW_CHECK);
    m_page.cursors.clear();
    Frame(0, Gun(0x8000, 0x8000, false));
    ASSERT_EQ(m_page.cursors.size(), 1u);
    EXPECT_EQ(m_page.cursors[0], std::make_pair(320, 240));
    EXPECT_FALSE(m_draw.Shows("[OUT OF SCREEN]"));
    Frame(0, Gun(0x8000, 0x8000, false, true));
    EXPECT_TRUE(m_draw.Shows("[OUT OF SCREEN]"));
    // The five marks: two lines each.
    EXPECT_EQ(m_draw.lines.size(), 10u);
}

TEST_F(GunAdjustPage, StartMovesTheCursorOncePerPress) {
    JvsInputState start;
    start.start = true;
    Frame(0, start);
    Frame(0, start);
    Frame();
    EXPECT_EQ(m_page.GetCursor(), TCL_GUN_ADJUST_MENU::ROW_TOP);
}

TEST_F(GunAdjustPage, ExitStoresSixValuesAndKeepsTheSpare) {
    CBackupMgr::GetSettings()->gunCalibration[6] = 0xBEEF;
    CBackupMgr::MarkSettingsDirty();
    ASSERT_EQ(CBackupMgr::Save(), 0);
    Service();
    Pull(0x1000, 0x1111);  // TOP
    Service(8);            // on to EXIT
    ASSERT_EQ(m_page.GetCursor(), TCL_GUN_ADJUST_MENU::ROW_EXIT);
    Pull(0x1000, 0x1111);  // a pull on EXIT stores too
    Frame();
    ASSERT_EQ(m_test.GetDepth(), 0);
    ASSERT_EQ(CBackupMgr::Save(), 0);  // the test program's next frame
    const GameSettingsRecord stored = StoredSettings();
    EXPECT_EQ(stored.gunCalibration[0], 0x1111);
    EXPECT_EQ(stored.gunCalibration[6], 0xBEEF);
}

}  // namespace

namespace {

TEST(GunCalMapping, IntegerRuleAndScreenTest) {
    CBackupMgr::Destroy();
    CBackupMgr::Create(640, 480);
    const uint16_t cal[6] = {0x1000, 0x1000, 0x8000, 0x8000, 0xF000, 0xF000};
    struct Case {
        uint16_t x, y;
        int sx, sy, on;
    } cases[] = {
        {0x8000, 0x8000, 320, 240, 1}, {0x1000, 0x1000, 32, 32, 1},
        {0xF000, 0xF000, 608, 448, 1}, {0x0000, 0x8000, -9, 240, 0},
        {0xFFFF, 0xFFFF, 649, 477, 0},
    };
    for (const Case& c : cases) {
        int16_t x = 0, y = 0;
        EXPECT_EQ(GunCal_MapToScreen(&x, &y, c.x, c.y, cal), c.on) << c.x;
        EXPECT_EQ(x, c.sx) << c.x;
        EXPECT_EQ(y, c.sy) << c.y;
    }
    const uint16_t flat[6] = {0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000};
    int16_t x = 0, y = 0;
    // Divisors of 0 become -1 on the near and 1 on the far side.
    EXPECT_EQ(GunCal_MapToScreen(&x, &y, 0x8001, 0x7FFF, flat), 1);
    EXPECT_EQ(x, 608);
    EXPECT_EQ(y, 32);
    CBackupMgr::Destroy();
}

}  // namespace
