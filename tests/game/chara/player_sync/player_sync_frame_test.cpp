// The synchronisation block in the game's own frame on the sample data set,
// with the simulated cabinet's scripted gun: the power-on steps load
// "csd.bin", and every frame slot 0 holds the gun's calibrated, smoothed
// point and its edges.
#include <gtest/gtest.h>

#include <cstring>

#include "board/backup/backup_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/csd/csd_table.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/sim_cabinet.h"
#include "tools/formats/csd_writer.h"

namespace {

class PlayerSyncFrameTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    PlayerSyncFrameTest() { m_unshaded = true; }
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_cabinet.Plug();
        ASSERT_FALSE(HasFatalFailure());
        CBackupMgr::Create(kW, kH);
        m_plugged = true;
    }
    void TearDown() override {
        GameFrameTest::TearDown();
        if (m_plugged) m_cabinet.Stop();
    }
    // The game's frame, then the board's requests and answers with the sample.
    void GameFrame(const JvsInputState& jvs = JvsInputState{}) {
        Frame();
        m_cabinet.Poll(jvs);
        EndFrame();
    }
    static JvsInputState Gun(int x, int y, bool trigger, bool pedalA = false) {
        JvsInputState s;
        s.gunX = JvsGunReading(x, kW);
        s.gunY = JvsGunReading(y, kH);
        s.trigger = trigger;
        s.pedalA = pedalA;
        return s;
    }

    SimCabinet m_cabinet{1000};
    bool m_plugged = false;
};

TEST_F(PlayerSyncFrameTest, PowerOnLoadsTheTableAndSlot0FollowsTheGun) {
    for (int frame = 0; frame < 10 && CBackupMgr::IsReady() == 0; ++frame) GameFrame();
    ASSERT_EQ(CBackupMgr::IsReady(), 1);
    ASSERT_EQ(IsBoardPolling(), 1);
    const CsdRecord sample = CsdSampleRecord(173);
    ASSERT_NE(CsdGetRecord(173), nullptr);
    EXPECT_EQ(std::memcmp(CsdGetRecord(173), &sample, sizeof sample), 0);

    uint32_t before[4], after[4];
    CBackupMgr::GetPlayCounts(before);
    JvsInputState off;
    off.offScreen = true;
    GameFrame(off);                  // history invalid: the next point starts afresh
    GameFrame(Gun(100, 200, true));  // sampled in the next frame
    GameFrame(Gun(200, 300, true, true));
    InputFrame f = {};
    ASSERT_EQ(PlayerSync::GetInput(&f, 0), 1);
    EXPECT_EQ(f.onScreen, 1);
    EXPECT_NEAR(f.x, 100, 1);  // the pointer's reading, through the calibration
    EXPECT_NEAR(f.y, 200, 1);
    EXPECT_EQ(f.triggerPressed, 1);
    EXPECT_EQ(f.pedalAPressed, 0);
    const int16_t firstX = f.x, firstY = f.y;

    GameFrame(Gun(200, 300, true, true));
    ASSERT_EQ(PlayerSync::GetInput(&f, 0), 1);
    EXPECT_NEAR(f.x, 0.3 * 200 + 0.7 * firstX, 1);
    EXPECT_NEAR(f.y, 0.3 * 300 + 0.7 * firstY, 1);
    EXPECT_EQ(f.triggerPressed, 0);
    EXPECT_EQ(f.triggerHeld, 1);
    EXPECT_EQ(f.pedalAPressed, 1);
    CBackupMgr::GetPlayCounts(after);
    EXPECT_EQ(after[0] - before[0], 1u);  // one trigger pull
    EXPECT_EQ(after[3] - before[3], 1u);  // one pedal A press
}

}  // namespace
