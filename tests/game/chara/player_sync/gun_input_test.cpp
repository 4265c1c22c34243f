// The gun path of player sampling on the simulated cabinet: the calibrated
// point, the history refilled on return and its 3-tap smoothing, switches and
// their edges, and the bookkeeping counts of press edges.
#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"
#include "engine/helpers/gun_cal.h"
#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_input.h"
#include "tests/support/sim_cabinet.h"

namespace {

constexpr int kScreenWidth = 640, kScreenHeight = 480;

class GunInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenModeInit(0, nullptr, 1, kScreenWidth);
        m_cabinet.Start(kScreenWidth, kScreenHeight);
        ASSERT_FALSE(HasFatalFailure());
        PlayerInput::ResetState();
    }
    void TearDown() override {
        PlayerInput::ResetState();
        m_cabinet.Stop();
    }

    // The raw reading that the default calibration maps to the pixel.
    static uint16_t RawFor(int pixel, int extent) {
        const uint16_t calibration[6] = {0x1000, 0x1000, 0x8000, 0x8000, 0xF000, 0xF000};
        const uint16_t guess = JvsGunReading(pixel, extent);
        for (int d = -4; d <= 4; ++d) {
            int16_t x = 0, y = 0;
            GunCal_MapToScreen(&x, &y, uint16_t(guess + d), 0x8000, calibration);
            if (extent == kScreenWidth && x == pixel) return uint16_t(guess + d);
            GunCal_MapToScreen(&x, &y, 0x8000, uint16_t(guess + d), calibration);
            if (extent == kScreenHeight && y == pixel) return uint16_t(guess + d);
        }
        ADD_FAILURE() << "no reading for pixel " << pixel;
        return guess;
    }

    SimCabinet m_cabinet{1000};
};

// One scripted frame and the frame sampled from it.
struct GunStep {
    const char* what;
    int x, y;  // pointer pixel; x < 0: the sensor sees no screen
    bool trigger, pedalA, pedalB, start;
    int16_t wantX, wantY;
    uint8_t onScreen, triggerPressed, triggerHeld, aPressed, aHeld, bPressed, bHeld, extra;
};

TEST_F(GunInputTest, CalibratedSmoothedPointsAndSwitchEdges) {
    const GunStep steps[] = {
        {"first point: history filled", 100, 200, false, false, false, false, 100, 200, 1, 0, 0, 0,
         0, 0, 0, 0},
        {"trigger pulled", 100, 200, true, false, false, false, 100, 200, 1, 1, 1, 0, 0, 0, 0, 0},
        {"trigger held", 100, 200, true, false, false, false, 100, 200, 1, 0, 1, 0, 0, 0, 0, 0},
        // p to q: 0.3 q + 0.7 p, then three more frames to q.
        {"jump", 200, 300, false, false, false, false, 130, 230, 1, 0, 0, 0, 0, 0, 0, 0},
        {"second", 200, 300, false, false, false, false, 153, 253, 1, 0, 0, 0, 0, 0, 0, 0},
        {"third", 200, 300, false, false, false, false, 176, 276, 1, 0, 0, 0, 0, 0, 0, 0},
        {"there", 200, 300, false, false, false, false, 200, 300, 1, 0, 0, 0, 0, 0, 0, 0},
        {"sensor off, pedal A", -1, 0, false, true, false, false, 200, 300, 0, 0, 0, 1, 1, 0, 0, 0},
        {"still off, held", -1, 0, false, true, false, false, 200, 300, 0, 0, 0, 0, 1, 0, 0, 0},
        // Back on the screen: the history refilled; single precision lands
        // just below 51 and 102.
        {"return", 51, 102, false, false, true, false, 50, 101, 1, 0, 0, 0, 0, 1, 1, 0},
        {"start button", 51, 102, false, false, true, true, 50, 101, 1, 0, 0, 0, 0, 0, 1, 1},
        {"start held", 51, 102, false, false, false, true, 50, 101, 1, 0, 0, 0, 0, 0, 0, 0},
        {"pedal B again", 51, 102, false, false, true, false, 50, 101, 1, 0, 0, 0, 0, 1, 1, 0},
        {"left edge", 0, 10, true, false, false, false, 35, 74, 1, 1, 1, 0, 0, 0, 0, 0},
    };
    for (const GunStep& s : steps) {
        SCOPED_TRACE(s.what);
        JvsInputState jvs;
        jvs.offScreen = s.x < 0;
        jvs.gunX = s.x < 0 ? 0x8000 : RawFor(s.x, kScreenWidth);
        jvs.gunY = s.x < 0 ? 0x8000 : RawFor(s.y, kScreenHeight);
        jvs.trigger = s.trigger;
        jvs.pedalA = s.pedalA;
        jvs.pedalB = s.pedalB;
        jvs.start = s.start;
        m_cabinet.Poll(jvs);
        InputFrame f = {};
        f.stamp = 2.5f;
        f.unused = 9;
        PlayerInput::Sample(&f, 0);
        EXPECT_EQ(f.x, s.wantX);
        EXPECT_EQ(f.y, s.wantY);
        EXPECT_EQ(f.onScreen, s.onScreen);
        EXPECT_EQ(f.triggerPressed, s.triggerPressed);
        EXPECT_EQ(f.triggerHeld, s.triggerHeld);
        EXPECT_EQ(f.pedalAPressed, s.aPressed);
        EXPECT_EQ(f.pedalAHeld, s.aHeld);
        EXPECT_EQ(f.pedalBPressed, s.bPressed);
        EXPECT_EQ(f.pedalBHeld, s.bHeld);
        EXPECT_EQ(f.extra1Pressed, s.extra);
        EXPECT_EQ(f.extra2Pressed + f.specialPressed + f.specialHeld, 0);
        EXPECT_EQ(f.stamp, 2.5f);  // the stamp and the unused byte are the caller's
        EXPECT_EQ(f.unused, 9);
    }
    // Counted on press edges only: two trigger pulls, one pedal A press, two
    // pedal B presses.
    uint32_t counts[4];
    CBackupMgr::GetPlayCounts(counts);
    EXPECT_EQ(counts[0], 2u);
    EXPECT_EQ(counts[3], 1u);
    EXPECT_EQ(counts[2], 2u);
}

TEST_F(GunInputTest, BeforeTheBackupIsReadyTheFrameIsOnlyClamped) {
    CBackupMgr::Destroy();
    CBackupMgr::Create(kScreenWidth, kScreenHeight);  // not loaded: not ready
    JvsInputState jvs;
    jvs.trigger = true;
    m_cabinet.Poll(jvs);
    InputFrame f = {};
    f.x = 700;
    f.y = -4;
    f.pedalAHeld = 1;
    PlayerInput::Sample(&f, 0);
    EXPECT_EQ(f.x, kScreenWidth);
    EXPECT_EQ(f.y, 0);
    EXPECT_EQ(f.pedalAHeld, 1);
    EXPECT_EQ(f.triggerPressed, 0);
}

}  // namespace
