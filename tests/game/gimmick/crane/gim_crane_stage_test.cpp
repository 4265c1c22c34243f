// The crane on the generated warehouse crane scene, run through the game's
// frame: the beam's end strikes player 0's fighter, a fighter of frame
// index 2 rides the pendulum point, and the crane is drawn hanging.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/ray_target/ray_target.h"
#include "game/stage/camera/camera_access.h"
#include "game/gimmick/crane/gim_crane.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"

namespace {

constexpr int32_t kCraneStageScene = 14;

class CraneStageTest : public GameFrameTest {
protected:
    CGimCrane* Start(GimmickStage& stage) {
        if (!stage.Start(kCraneStageScene)) return nullptr;
        return dynamic_cast<CGimCrane*>(GimMgrFindByType(GIM_TYPE_CRANE));
    }
};

TEST_F(CraneStageTest, TheBeamsEndStrikesPlayerZerosFighter) {
    GimmickStage stage;
    CGimCrane* crane = Start(stage);
    ASSERT_NE(crane, nullptr);
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    SetSceneResultArg(1);
    stage.Frames(2);
    const int32_t before = stage.Trace().back().life[0];
    ASSERT_GT(before, 0);
    // The fighter stands where the beam's -x end swings.
    for (int f = 0; f < 30 && stage.Trace().back().life[0] == before; ++f) {
        const QvVector4& end = crane->GetProbe(1);
        const QvVector4 feet{end.x, 0.0f, end.z, 1.0f};
        player->SetMoverPosition(feet);
        player->SetLocalPosition(feet);
        stage.Frame();
    }
    EXPECT_LT(stage.Trace().back().life[0], before);
    EXPECT_EQ(crane->IsHintShown(), 1);
}

TEST_F(CraneStageTest, AFighterOfFrameIndexTwoRidesThePendulumPoint) {
    GimmickStage stage;
    CGimCrane* crane = Start(stage);
    ASSERT_NE(crane, nullptr);
    CZp* rider = SceneRunner::Fighter(1);
    ASSERT_NE(rider, nullptr);
    SetSceneResultArg(1);
    stage.Frames(2);
    rider->SetFrameIndex(2);
    const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    rider->SetMoverPosition(origin);
    rider->SetLocalPosition(origin);
    float travelled = 0.0f;
    QvVector4 last{};
    rider->GetWorldPosition(&last);
    for (int f = 0; f < 60; ++f) {
        stage.Frame();
        const QvMatrix* frame = CCharaMgr::GetCharaMatrix(2);
        ASSERT_NE(frame, nullptr);
        const QvVector4& point = crane->GetNode(14).pos;
        EXPECT_EQ(frame->m[12], point.x);
        EXPECT_EQ(frame->m[13], point.y);
        EXPECT_EQ(frame->m[14], point.z);
        QvVector4 at{};
        rider->GetWorldPosition(&at);
        travelled += std::fabs(at.x - last.x) + std::fabs(at.z - last.z);
        last = at;
    }
    EXPECT_EQ(rider->GetFrameIndex(), 2);
    EXPECT_GT(travelled, 1.0f) << "the rider travels with the swinging beam";
    const QvVector4* local = rider->GetLocalPosition();
    const QvVector4& point = crane->GetNode(14).pos;
    EXPECT_NEAR(last.x, point.x + local->x, 1.0f);
    EXPECT_NEAR(last.z, point.z + local->z, 1.0f);
}

// After 120 frames the beam hangs below the hook: player 0's camera, level
// with the beam and looking at its middle from the side, sees the beam's
// colour there, and the stage behind it once the crane is hidden.
TEST_F(CraneStageTest, PictureOfTheHangingBeam) {
    GimmickStage stage;
    CGimCrane* crane = Start(stage);
    ASSERT_NE(crane, nullptr);
    SetSceneResultArg(1);
    GimMgrEnableDraw();
    stage.Frames(120);
    CCharaMgr::Get()->Pause();
    const QvMatrix& beam = crane->GetPartMatrix(CGimCrane::kBeamPart);
    const QvVector4 mid{beam.m[12], beam.m[13], beam.m[14], 1.0f};
    EXPECT_LT(mid.y, crane->GetNode(8).pos.y) << "below the hook";
    EXPECT_GT(mid.y, CGimCrane::kFloorY - 4.0717297f);
    ASSERT_TRUE(stage.LookAt({mid.x, mid.y, mid.z + 120.0f, 1.0f}, mid));
    float sx = 0.0f, sy = 0.0f;
    ASSERT_EQ(CRayTargetMgr::WorldToScreen(&sx, &sy, &mid, nullptr, GetPlayerCamera0()), 1);
    const int px = int(sx), py = kH - 1 - int(sy);
    auto picture = [&](bool shown) {
        crane->SetVisible(shown ? 1 : 0);
        AppFrame();
        const uint32_t rgba = GlGraphics::Pixel(px, py);
        HyFrameEnd();
        return std::vector<int>{int(rgba >> 24), int(rgba >> 16 & 0xFF), int(rgba >> 8 & 0xFF)};
    };
    const std::vector<int> behind = picture(false);
    const std::vector<int> hanging = picture(true);
    EXPECT_NE(hanging, behind) << "the beam is drawn over the stage";
    // The sample beam is orange: red above green above blue.
    EXPECT_GT(hanging[0], hanging[1]);
    EXPECT_GT(hanging[1], hanging[2]);
}

}  // namespace
