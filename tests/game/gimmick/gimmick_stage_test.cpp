// Gimmicks on a generated stage, run through the game's frame: a shot of
// player 0 damages a gimmick and starts its hit effect; a blast sphere
// around player 0's fighter takes life from it; a gimmick between player
// 0's camera and fighter is drawn see-through while the manager's word is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/effect_task/gim_effect_task.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/camera/hy_camera.h"
#include "game/collision/ray_target/ray_target.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "sound/manager/sound_manager.h"
#include "tools/formats/sample_stage_claims.h"

namespace {

constexpr int32_t kStoryCharacter = 0;
constexpr int32_t kFirstMissionColumn = 2;

// A code-created gimmick of the test stage's bank: waits for the bank, takes
// its three colliders, then turns the shots of each frame into damage.
class ShotTarget : public CGimBase {
public:
    ShotTarget(MlTask* parent, const QvVector4& at) : CGimBase(parent) {
        m_bank = SAMPLE_GIM_BANK;
        m_type = GIM_TYPE_ROCK_WALL;
        m_hp = m_maxHp = 100;
        m_pos = at;
        const QvVector v{at.x, at.y, at.z};
        qvMtxTranslate(&m_matrix, &kQvMtxIdentity, &v);
        SetActive(1);
    }
    void Main() override {
        if (m_state == 0 && CheckDataReady() == 2) m_state = 1;
        if (m_state == 1) {
            LoadHitColl(SAMPLE_GIM_HIT_ITEM);
            LoadBodyCollA(SAMPLE_GIM_BODY_ITEM);
            LoadWallColl(SAMPLE_GIM_WALL_ITEM, 0);
            m_drawObj = DataBank_GetObject(m_bank, SAMPLE_GIM_BOX_OBJECT);
            UpdateParts();
            m_ready = 1;
            m_state = 2;
        } else if (m_state == 2) {
            CheckHits(m_hitColl);
        }
    }
    void Draw() override {
        if (m_state != 2 || m_visible == 0 || !GimMgrIsDrawEnabled()) return;
        HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
        if (context == nullptr) return;
        context->PushMatrix();
        context->LoadMatrix(m_matrix.m);
        DrawModel();
        context->PopMatrix();
    }
    int32_t Effects() const {
        int32_t n = 0;
        for (const MlTask* t = GetFirstChild(); t != nullptr; t = t->GetNext())
            n += dynamic_cast<const TGimEffectTask*>(t) != nullptr ? 1 : 0;
        return n;
    }
};

// A target that plays a cue for every frame it was hit in and reports the
// scene cleared (condition 1) once it has lost 10 hit points.
class ReportingTarget : public ShotTarget {
public:
    static constexpr uint32_t kCue = kSoundCueBit | 10104;
    using ShotTarget::ShotTarget;
    void Main() override {
        const int32_t hp = m_hp;
        ShotTarget::Main();
        if (m_hp < hp) SoundPlaySe(kCue);
        if (m_hp <= m_maxHp - 10) SceneCheckClear(1, 0.0f);
    }
};

class GimmickStageTest : public GameFrameTest {
protected:
    void TearDown() override {
        if (m_bankHeld) {
            DataBank_RequestRelease("test", SAMPLE_GIM_BANK);
            CJobQue::DoAllJobs();
        }
        GameFrameTest::TearDown();
    }
    void HoldBank() {
        DataBank_RequestLoad("test", SAMPLE_GIM_BANK);
        CJobQue::DoAllJobs();
        m_bankHeld = true;
    }
    bool m_bankHeld = false;
};

TEST_F(GimmickStageTest, AShotDamagesAGimmickAndStartsItsHitEffect) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(SceneNoLookup(kStoryCharacter, kFirstMissionColumn)));
    HoldBank();
    stage.Frames(2);
    // Player 0 looks along -z high above the fighters; the box's middle on
    // the line of sight, 300 units ahead.
    const QvVector4 eye{0.0f, 150.0f, 200.0f, 1.0f}, aim{0.0f, 150.0f, -100.0f, 1.0f};
    ASSERT_TRUE(stage.LookAt(eye, aim));
    const QvVector4 base{aim.x, aim.y - 0.5f * SAMPLE_GIM_BOX_HEIGHT, aim.z, 1.0f};
    auto* target = new ShotTarget(stage.Runner().Root(), base);
    CGimmickMgr::Register(target);
    stage.Frames(2);
    ASSERT_EQ(target->GetState(), 2);
    ASSERT_NE(target->GetHitColl(), nullptr) << "the bank's gun-hit mesh";

    EXPECT_EQ(stage.Shoot(aim), target->GetHitColl());
    stage.Frame();
    const GimTraceGimmick* traced = stage.Last(target);
    ASSERT_NE(traced, nullptr);
    EXPECT_LT(traced->hp, 100);
    EXPECT_EQ(target->Effects(), 1);
    EXPECT_EQ(stage.Trace().back().shots, 1);
    // Hits last one frame: the next frame takes nothing more.
    const int32_t hp = target->GetHp();
    stage.Frame();
    EXPECT_EQ(target->GetHp(), hp);
    // The set-up's end deletes the listed colliders before its children go.
    target->ReleaseAll();
}

TEST_F(GimmickStageTest, ABlastSphereAroundPlayerZeroTakesLife) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(SceneNoLookup(kStoryCharacter, kFirstMissionColumn)));
    stage.Frames(2);
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    QvVector4 at{};
    player->GetWorldPosition(&at);
    const int32_t before = stage.Trace().back().life[0];
    ASSERT_GT(before, 0);
    const GimBlastRecord record{{at.x, at.y + 50.0f, at.z, 1.0f}, 100.0f, 100.0f, 3.0f, 0.0f, 0, 20};
    new TGimBlastTask(stage.Runner().Root(), &record, 6, 0, 1);
    stage.Frames(6);
    EXPECT_LT(stage.Trace().back().life[0], before);
}

TEST_F(GimmickStageTest, AGimmickHidingTheFighterBlendsWhileTheSeeThroughWordIsOn) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(SceneNoLookup(kStoryCharacter, kFirstMissionColumn)));
    HoldBank();
    stage.Frames(2);
    CCharaMgr::Get()->Pause();  // the fighter stays where it stands
    HyCamera* camera = GetPlayerCamera0();
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(player, nullptr);
    QvVector4 feet{};
    const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    player->LocalToWorld(&feet, &origin);
    // Behind and above the fighter, looking at it.
    const QvVector4 eye{feet.x, feet.y + 100.0f, feet.z + 200.0f, 1.0f};
    ASSERT_TRUE(stage.LookAt(eye, {feet.x, feet.y + 20.0f, feet.z, 1.0f}));
    const QvVector4 mid{0.5f * (feet.x + eye.x), 0.5f * (feet.y + eye.y), 0.5f * (feet.z + eye.z), 1.0f};
    auto* wall = new ShotTarget(stage.Runner().Root(), {mid.x, mid.y - 0.5f * SAMPLE_GIM_BOX_HEIGHT, mid.z, 1.0f});
    CGimmickMgr::Register(wall);
    GimMgrEnableDraw();
    stage.Frames(2);
    ASSERT_EQ(wall->GetState(), 2);
    ASSERT_NE(wall->GetWallColl(), nullptr);
    float sx = 0.0f, sy = 0.0f;
    ASSERT_EQ(CRayTargetMgr::WorldToScreen(&sx, &sy, &mid, nullptr, camera), 1);
    const int px = int(sx), py = kH - 1 - int(sy);
    // The pixel at the box's middle, read from the back buffer before the swap.
    auto picture = [&](int32_t word, bool visible) {
        GimMgrSetEnable(word);
        wall->SetVisible(visible ? 1 : 0);
        AppFrame();
        const uint32_t rgba = GlGraphics::Pixel(px, py);
        HyFrameEnd();
        return std::vector<int>{int(rgba >> 24), int(rgba >> 16 & 0xFF), int(rgba >> 8 & 0xFF)};
    };
    const std::vector<int> behind = picture(1, false);
    const std::vector<int> through = picture(1, true);
    EXPECT_TRUE(wall->IsSeeThrough());
    EXPECT_FLOAT_EQ(wall->GetSeeThroughAlpha(), 0.3f);
    const std::vector<int> opaque = picture(0, true);
    EXPECT_NE(opaque, behind) << "the box is drawn over what lies behind it";
    for (int c = 0; c < 3; ++c) {
        const float blend = 0.3f * float(opaque[size_t(c)]) + 0.7f * float(behind[size_t(c)]);
        EXPECT_NEAR(float(through[size_t(c)]), blend, 24.0f) << "channel " << c;
    }
    wall->ReleaseAll();
}

TEST_F(GimmickStageTest, AShotStartsTheSampleHitEffectAndTheTraceKeepsItsCueAndTheSceneResult) {
    GimCommonScenes scenes;
    ASSERT_TRUE(GimCommonScenes::Ready());
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(SceneNoLookup(kStoryCharacter, kFirstMissionColumn)));
    HoldBank();
    stage.Frames(2);
    const QvVector4 eye{0.0f, 150.0f, 200.0f, 1.0f}, aim{0.0f, 150.0f, -100.0f, 1.0f};
    ASSERT_TRUE(stage.LookAt(eye, aim));
    auto* target = new ReportingTarget(stage.Runner().Root(), {aim.x, aim.y - 0.5f * SAMPLE_GIM_BOX_HEIGHT, aim.z, 1.0f});
    CGimmickMgr::Register(target);
    GimMgrEnableDraw();
    stage.Frames(2);
    ASSERT_EQ(target->GetState(), 2);
    EXPECT_EQ(stage.Trace().back().result, 2) << "running";

    const auto cued = [&] {
        const std::vector<uint32_t>& cues = stage.Trace().back().cues;
        return std::count(cues.begin(), cues.end(), ReportingTarget::kCue);
    };
    ASSERT_EQ(stage.Shoot(aim), target->GetHitColl());
    stage.Frame();
    EXPECT_EQ(cued(), 1) << "the hit frame's cue";
    // Further hits (their cues within the manager's repeat window dropped).
    for (int frames = 0; target->GetHp() > 90 && frames < 20; ++frames) {
        ASSERT_EQ(stage.Shoot(aim), target->GetHitColl());
        stage.Frame();
    }
    ASSERT_LE(target->GetHp(), 90);
    EXPECT_EQ(stage.Trace().back().result, 0) << "cleared";
    EXPECT_EQ(stage.Trace().back().clearCondition, 1);
    // The hit effect plays the sample scene of bank 466.
    std::vector<TGimEffectTask*> effects;
    for (MlTask* t = target->GetFirstChild(); t != nullptr; t = t->GetNext())
        if (auto* e = dynamic_cast<TGimEffectTask*>(t); e != nullptr && !e->IsKilled()) effects.push_back(e);
    ASSERT_FALSE(effects.empty());
    for (TGimEffectTask* e : effects) {
        EXPECT_EQ(e->GetBank(), 466);
        EXPECT_NE(e->GetStatusWord() & TGimEffectTask::kStatusStarted, 0u) << "effect " << e->GetNumber();
    }
    // A frame without a hit has no cue of the target.
    stage.Frame();
    EXPECT_EQ(cued(), 0);
    target->ReleaseAll();
}

}  // namespace
