// The crane on the generated warehouse crane scene, run through the game's
// frame: the beam's end strikes player 0's fighter and shows the HUD hint,
// hidden again about 60 frames later; a fighter of frame index 2 rides the
// pendulum point, and the crane is drawn hanging.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/ray_target/ray_target.h"
#include "game/stage/camera/camera_access.h"
#include "game/gimmick/crane/gim_crane.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/task/tc_spr.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"

namespace {

constexpr int32_t kCraneStageScene = 14;

// The HUD's sprite banks ("test_spr" 487 and "mission_commonspr" 211),
// which the game main's set-up loads and the scene runner does not; made
// before the stage, released when it goes.
class HudSpriteBanks {
public:
    HudSpriteBanks() {
        for (int32_t bank : kBanks) DataBank_RequestLoad(kRequester, bank);
        CJobQue::DoAllJobs();
    }
    ~HudSpriteBanks() {
        for (int32_t bank : kBanks) DataBank_RequestRelease(kRequester, bank);
        CJobQue::DoAllJobs();
    }
    HudSpriteBanks(const HudSpriteBanks&) = delete;
    HudSpriteBanks& operator=(const HudSpriteBanks&) = delete;

private:
    static constexpr int32_t kBanks[2] = {487, 211};
    static constexpr const char* kRequester = "crane hint";
};

class CraneStageTest : public GameFrameTest {
protected:
    CGimCrane* Start(GimmickStage& stage) {
        if (!stage.Start(kCraneStageScene)) return nullptr;
        return dynamic_cast<CGimCrane*>(GimMgrFindByType(GIM_TYPE_CRANE));
    }
    // Player 0's fighter stands where the beam's -x end swings until the
    // beam strikes him (life falls) or the frames run out.
    static void StandUnderTheBeam(GimmickStage& stage, CGimCrane* crane, int frames) {
        CZp* player = SceneRunner::Fighter(0);
        const int32_t before = stage.Trace().back().life[0];
        for (int f = 0; f < frames && stage.Trace().back().life[0] == before; ++f) {
            const QvVector4& end = crane->GetProbe(1);
            const QvVector4 feet{end.x, 0.0f, end.z, 1.0f};
            player->SetMoverPosition(feet);
            player->SetLocalPosition(feet);
            stage.Frame();
        }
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
    StandUnderTheBeam(stage, crane, 30);
    EXPECT_LT(stage.Trace().back().life[0], before);
    EXPECT_EQ(crane->IsHintShown(), 1);
}

// The hint is player 0's crane sprites on the game's HUD (indicator 20 and
// move sprite 6): hidden before the strike, shown by it, hidden again about
// 60 frames later and not shown again by later strikes.
TEST_F(CraneStageTest, TheBeamsStrikeShowsTheHudHintForAbout60Frames) {
    HudSpriteBanks banks;
    GimmickStage stage;
    CGimCrane* crane = Start(stage);
    ASSERT_NE(crane, nullptr);
    ASSERT_NE(SceneRunner::Fighter(0), nullptr);
    SetSceneResultArg(1);
    THudMgr::Create(stage.Runner().Root());
    ASSERT_EQ(THudMgr::Build(), 1);
    THudMgr* hud = THudMgr::Get();
    TCSpr* sprites[2] = {hud->GetSlot(HUD_SLOT_IND20), hud->GetSlot(HUD_SLOT_MOVE6)};
    for (TCSpr* s : sprites) ASSERT_NE(s, nullptr);
    auto shown = [&] { return sprites[0]->IsVisible() + sprites[1]->IsVisible(); };
    // The sprites load their art; the crane's hint timer has long run out.
    for (int f = 0; f < 200 && (sprites[0]->GetScene() == nullptr || sprites[1]->GetScene() == nullptr); ++f)
        stage.Frame();
    ASSERT_NE(sprites[0]->GetScene(), nullptr);
    ASSERT_NE(sprites[1]->GetScene(), nullptr);
    stage.Frames(70);
    ASSERT_EQ(crane->IsHintShown(), 0);
    EXPECT_EQ(shown(), 0) << "no hint before the strike";
    StandUnderTheBeam(stage, crane, 60);
    ASSERT_EQ(crane->IsHintShown(), 1);
    EXPECT_EQ(shown(), 2) << "the strike's frame shows both";
    int frames = 0;
    while (shown() != 0 && frames < 200) {
        stage.Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1) << "hidden about 60 frames after the strike";
    EXPECT_EQ(shown(), 0);
    StandUnderTheBeam(stage, crane, 60);
    EXPECT_EQ(shown(), 0) << "shown once";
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
