// Under Xvfb through the game's own frame, pixels read from GL_BACK before
// the swap: a mini life bar at a world point, seen by player 1's camera from
// an oblique eye, is drawn facing it: an upright bar of the art's proportions
// centred on the point.
#include <gtest/gtest.h>

#include <memory>

#include "engine/view/pass_view_table.h"
#include "game/sprite/life_bar/mini_life_bar.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/player_camera_scope.h"
#include "tools/formats/hud_spr_banks.h"

namespace {

class MiniLifeBarPicture : public GameFrameTest {
protected:
    void TearDown() override {
        m_system.reset();
        m_playerCamera.reset();
        GameFrameTest::TearDown();
    }
    std::unique_ptr<MlTaskSystem> m_system;
    std::unique_ptr<PlayerCameraScope> m_playerCamera;
};

TEST_F(MiniLifeBarPicture, TheBarFacesTheCameraCentredOnItsWorldPoint) {
    m_playerCamera = std::make_unique<PlayerCameraScope>();
    HyCamera* camera = PlayerCameraScope::Camera();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera, ViewMgr_GetPassCamera(RENDER_PASS_GAME));
    // The eye up, left and in front of the point; the point at the centre.
    camera->SetPositionXYZ(-4.0f, 3.0f, 9.0f);
    camera->SetTargetXYZ(1.0f, 2.0f, -1.0f);
    camera->SetUpVectorXYZ(0.0f, 1.0f, 0.0f);
    camera->SetAspect(float(kW) / float(kH));

    m_system = std::make_unique<MlTaskSystem>();
    auto* bar = new CMiniLifeBar(new MlTask(m_system.get()));
    const float point[4] = {1.0f, 2.0f, -1.0f, 0.0f};
    bar->SetTarget(point);
    for (int i = 0; i < 8 && bar->GetBarStep() != CMiniLifeBar::kIdle; ++i) {
        m_system->RunMain();
        Frame();
        EndFrame();
    }
    ASSERT_EQ(bar->GetBarStep(), CMiniLifeBar::kIdle);
    // The queued quads are drawn by the next frame's passes.
    m_system->RunDraw();
    Frame();

    // An upright bar centred on the point despite the oblique eye: level
    // top and bottom edges at both ends, as wide left and right of the
    // centre, about as long for its height as the art (40 x 6).
    const uint32_t clear = GlGraphics::Pixel(5, 5);
    const int cx = kW / 2, cy = kH / 2;
    ASSERT_NE(GlGraphics::Pixel(cx, cy), clear);
    auto run = [clear](int x, int y, int dx, int dy) {
        while (x > 0 && y > 0 && x < kW - 1 && y < kH - 1 && GlGraphics::Pixel(x, y) != clear) x += dx, y += dy;
        return dx != 0 ? x : y;
    };
    const int right = run(cx, cy, 1, 0) - cx, left = cx - run(cx, cy, -1, 0);
    EXPECT_NEAR(right, left, 1);
    EXPECT_GT(right, 20);
    const int x0 = cx - left * 3 / 4, x1 = cx + right * 3 / 4;
    const int top0 = run(x0, cy, 0, 1), top1 = run(x1, cy, 0, 1);
    const int bottom0 = run(x0, cy, 0, -1), bottom1 = run(x1, cy, 0, -1);
    EXPECT_NEAR(top0, top1, 1) << "level top";
    EXPECT_NEAR(bottom0, bottom1, 1) << "level bottom";
    EXPECT_NEAR(top0 - cy, cy - bottom0, 1) << "centred";
    const float aspect = float(left + right) / float(top0 - bottom0);
    EXPECT_NEAR(aspect, HUD_GAUGE_WIDTH / HUD_GAUGE_HEIGHT, 1.0f);
    EndFrame();
}

}  // namespace
