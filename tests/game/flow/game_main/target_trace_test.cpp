// The flow's target trace in a scripted duel on the sample test stage: the
// pixel it prints for the rival is one where a shot through player 0's
// camera meets the rival's gun-hit shapes (his body, not the ground under
// him), frame after frame while he moves.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/collision/hit_shape/screen_ray.h"
#include "game/collision/model_shape/model_hit_shapes.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/root/system_root.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/duel_rig.h"
#include "tests/support/stage_set_up.h"

namespace {

// Frames for the cameras to settle on their follow views.
constexpr int32_t kSettle = 5;

class TargetTrace : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_stage.Install();
    }
    void TearDown() override {
        AppSetTraceFlow(0);
        m_stage.Remove();
        GameFrameTest::TearDown();
    }
    StageSetUp m_stage;
};

TEST_F(TargetTrace, AShotAtTheTracedPixelMeetsTheRivalsBody) {
    DuelRig rig(m_stage.Get());
    ASSERT_TRUE(rig.Ready());
    AppSetTraceFlow(1);
    int traced = 0, met = 0;
    std::string missed;
    for (int32_t n = 0; n < 240; ++n) {
        rig.Frame(n);
        if (LifeBullet::GetLife(1) <= 0) break;
        testing::internal::CaptureStdout();
        GameMainTraceTarget();
        const std::string line = testing::internal::GetCapturedStdout();
        int x = 0, y = 0, bullets = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "flow: target %d %d %d", &x, &y, &bullets), 3) << line;
        if (x < 0 || n < kSettle) continue;
        ++traced;
        QvVector4 point, direction;
        ASSERT_EQ(Camera::ScreenRay(&point, &direction, float(x), float(y), GetPlayerCameraView(0), GetPlayerCamera(0)),
                  1);
        const SHitRay ray{point, direction};
        if (rig.Chara(1)->GetHitShapes()->RayTestPart(0, &ray, nullptr, nullptr) != 0) {
            ++met;
        } else if (missed.size() < 400) {
            missed += "frame " + std::to_string(n) + ": " + line;
        }
    }
    EXPECT_GT(traced, 60) << "the rival stands in sight";
    EXPECT_EQ(met, traced) << missed;
}

}  // namespace
