// The gun mapping on a 640 x 480 screen: the calibration points 32 pixels
// inside the edges, truncation toward zero, spans of 0, and a result that
// would wrap in 16 bits.
#include "engine/helpers/gun_cal.h"

#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"

namespace {

constexpr uint16_t kCentre = 0x8000;
// top y, left x, centre x, centre y, right x, bottom y
constexpr uint16_t kWide[GUN_CAL_VALUES] = {0x1000, 0x1000, kCentre, kCentre, 0xF000, 0xF000};
constexpr uint16_t kFlat[GUN_CAL_VALUES] = {kCentre, kCentre, kCentre, kCentre, kCentre, kCentre};
// Right one reading past the centre: 288 pixels a reading.
constexpr uint16_t kSteepRight[GUN_CAL_VALUES] = {0x1000, 0x1000, kCentre, kCentre, kCentre + 1, 0xF000};

struct MapCase {
    const char* what;
    const uint16_t* calibration;
    uint16_t rawX, rawY;
    int16_t x, y;
    int onScreen;
};

TEST(GunCal, MapsThroughTheFivePointCalibration) {
    CBackupMgr::Destroy();
    ASSERT_NE(CBackupMgr::Create(640, 480), nullptr);
    const MapCase cases[] = {
        {"centre", kWide, kCentre, kCentre, 320, 240, 1},
        {"top and left readings", kWide, 0x1000, 0x1000, 32, 32, 1},
        {"bottom and right readings", kWide, 0xF000, 0xF000, 608, 448, 1},
        // -208 / -28672 truncates to 0 (flooring would give 239).
        {"one reading above the centre", kWide, kCentre, kCentre - 1, 320, 240, 1},
        {"left of the left reading", kWide, 0x0000, kCentre, -9, 240, 0},
        {"past the bottom reading", kWide, kCentre, 0xFFFF, 320, 477, 1},
        {"past the right reading", kWide, 0xFFFF, kCentre, 649, 240, 0},
        // Spans of 0: -1 above and left of the centre, 1 below and right.
        {"flat: one above and left", kFlat, kCentre - 1, kCentre - 1, 32, 32, 1},
        {"flat: one below and right", kFlat, kCentre + 1, kCentre + 1, 608, 448, 1},
        {"flat: two above", kFlat, kCentre, kCentre - 2, 320, -176, 0},
        // 320 + 228 x 288 = 65984 is stored as 448 but is off the screen.
        {"wrapped in 16 bits", kSteepRight, kCentre + 228, kCentre, 448, 240, 0},
    };
    for (const MapCase& c : cases) {
        int16_t x = -1, y = -1;
        EXPECT_EQ(GunCal_MapToScreen(&x, &y, c.rawX, c.rawY, c.calibration), c.onScreen) << c.what;
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
    }
    CBackupMgr::Destroy();
}

TEST(GunCal, WithoutABackupManagerNothingIsOnScreen) {
    CBackupMgr::Destroy();
    int16_t x = -1, y = -1;
    EXPECT_EQ(GunCal_MapToScreen(&x, &y, kCentre, kCentre, kWide), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

}  // namespace
