// Under Xvfb through the game's own frame on the simulated cabinet, pixels
// read from GL_BACK before the swap: power-on loads the HUD banks and makes
// the gun sight, hidden; shown, its green cross is drawn centred on the
// scripted gun position, with the clear colour between its arms.
#include <gtest/gtest.h>

#include <cstdlib>

#include "board/backup/backup_mgr.h"
#include "game/chara/player_sync/player_input.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/sprite/sight/tc_spr_sight.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/support/sim_cabinet.h"
#include "tools/formats/hud_spr_banks.h"

namespace {

class SightPicture : public GameFrameTest {
protected:
    void SetUp() override {
        m_cabinet.Plug();
        if (HasFatalFailure()) return;
        CBackupMgr::Create(kW, kH);
        GameFrameTest::SetUp();
        PlayerInput::ResetState();
    }
    void TearDown() override {
        GameFrameTest::TearDown();
        PlayerInput::ResetState();
        m_cabinet.Stop();
    }

    SimCabinet m_cabinet{1000};
};

TEST_F(SightPicture, TheCrossIsCentredOnTheScriptedGunPosition) {
    const int gx = 200, gy = 120;
    JvsInputState jvs;
    jvs.gunX = JvsGunReading(gx, kW);
    jvs.gunY = JvsGunReading(gy, kH);
    // Power-on: devices, two frames' wait, polling, the banks and the sight;
    // then the sight's set-up frames and the gun's smoothing.
    for (int i = 0; i < 12; ++i) {
        m_cabinet.Poll(jvs);
        Frame();
        EndFrame();
    }
    ASSERT_NE(SprHolderGet(), nullptr);
    TCSprSight* sight = SprHolderGet()->GetSight();
    ASSERT_NE(sight, nullptr);
    ASSERT_EQ(sight->GetStep(), 3);
    EXPECT_EQ(sight->IsVisible(), 0) << "hidden while power-on builds the shaders";
    SprHolderSetVisible(1);  // as the screens after power-on do
    m_cabinet.Poll(jvs);
    Frame();
    const int cx = int(sight->GetPosition()[0]), cy = int(sight->GetPosition()[1]);
    EXPECT_LE(std::abs(cx - gx), 1);
    EXPECT_LE(std::abs(cy - gy), 1);
    const int h = int(HUD_SIGHT_CROSS_HALF) - 2;
    const int wy = kH - cy;  // the window row just below the centre
    EXPECT_TRUE(PictureMatchesColour({cx - h, wy - 1, 2 * h, 2}, 0, 255, 0, 2)) << "horizontal arm";
    EXPECT_TRUE(PictureMatchesColour({cx - 1, wy - h, 2, 2 * h}, 0, 255, 0, 2)) << "vertical arm";
    const uint32_t clear = GlGraphics::Pixel(5, 5);
    const uint8_t r = uint8_t(clear >> 24), g = uint8_t(clear >> 16), b = uint8_t(clear >> 8);
    for (const int dx : {-10, 6}) {
        for (const int dy : {-10, 6}) {
            EXPECT_TRUE(PictureMatchesColour({cx + dx, wy + dy, 4, 4}, r, g, b, 2)) << dx << " " << dy;
        }
    }
    EndFrame();
}

}  // namespace
