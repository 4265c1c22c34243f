// A duel on the sample data's test stage: the sample character of player 0,
// made by the character manager with its cabinet's link controller, takes a
// scripted gun and pedals from the synchronisation block. It comes out to
// shoot, hides, runs to the next cover and quick-zooms from there; its action
// states are logged frame by frame. Nothing is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/collision/vector/game_vector.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/types/zp_skeleton.h"
#include "game/fighter/zp/zp.h"
#include "tests/support/test_hide_place.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/sample_chara_banks.h"
#include "tests/support/stage_set_up.h"

namespace {

using namespace ZpAction;

class DuelOnSampleStage : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    DuelOnSampleStage() { m_unshaded = true; }
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_stage.Install();
        const uint8_t story = 0;
        PlayerSync::WriteStatus(&story, PLAYER_STATUS_PLAY_TYPE, 1, 0);
        m_root = new MlTask(&m_system);
        // The test stage (bank 490): ground at y = 0 and its colliders.
        ASSERT_EQ(DataBank_RequestLoad("test", 490), 1);
        CJobQue::DoAllJobs();
        ASSERT_TRUE(DataBank_IsReady(490));
        m_control = TBGCtrl::Create(m_root);
        m_control->SetStage(9);
        for (int i = 0; i < 8 && m_control->IsReady() == 0; ++i) {
            m_system.RunPrepare();
            m_system.RunMain();
            m_system.RunDraw();
            Frame();
            EndFrame();
        }
        ASSERT_EQ(m_control->IsReady(), 1);
        ASSERT_GT(CCollMgr::Count(1) + CCollMgr::Count(2), 0) << "the stage's ground";
        CsdLoad();
        ASSERT_NE(CsdGetRecord(0), nullptr);
        ASSERT_NE(CCharaMgr::Create(m_root), nullptr);
        SampleCharaTypeData(0, true);
        ASSERT_TRUE(CCharaMgr::IsDataReady());
        // Lives and magazines as the game-play set-up starts them.
        ASSERT_EQ(LifeBullet::Create(), 1);
        m_lifeBullet = true;
        const int32_t types[3] = {0, 0, 0};
        LifeBullet::Init(types, 3);
        // A chain of three hiding places of area 1 along x, covering toward +z.
        // No rival stands here: the aim point is the manager's vector, put
        // ahead of the chain where a rival would stand (at the origin it lay
        // on hiding place 1 itself, and the fighter took the far side).
        CCharaMgr::SetCharaVector({0, 0, 400.0f, 1.0f});
        for (int32_t i = 0; i < 3; ++i) {
            const float x = 100.0f - 100.0f * float(i);
            m_hides.push_back(
                std::make_unique<TestHidePlace>(1, i, 13, QvVector4{x, 0, 0, 1.0f}, QvVector4{x, 0, 20.0f, 1.0f}));
        }
    }
    void TearDown() override {
        m_hides.clear();
        CCharaMgr::DataRelease();
        m_system.KillAll();
        m_system.DeleteKilled();
        CJobQue::DoAllJobs();
        m_stage.Remove();
        if (m_lifeBullet) LifeBullet::Destroy();
        SceneReset();
        GameFrameTest::TearDown();
    }

    // One frame of the tasks with this input in player 0's slot.
    void Step(const InputFrame& input) {
        PlayerSync::WriteInput(&input, 0);
        m_system.RunPrepare();
        m_system.RunMain();
        m_system.RunFinish();
        m_system.DeleteKilled();
        const int32_t id = m_zp->GetActionState();
        m_trace << m_frame++ << ":" << id << " ";
        if (m_states.empty() || m_states.back() != id) m_states.push_back(id);
    }
    // Frames with this input until the state is reached (at most limit).
    bool StepUntil(const InputFrame& input, int32_t state, int limit) {
        for (int i = 0; i < limit; ++i) {
            Step(input);
            if (m_zp->GetActionState() == state) return true;
        }
        return false;
    }
    void Steps(const InputFrame& input, int n) {
        for (int i = 0; i < n; ++i) Step(input);
    }
    // The soles of a standing fighter (half a unit under the ankles) are on
    // the stage's ground (y = 0).
    void ExpectFeetOnFloor(const char* where) {
        const QvVector4 sole{0, -0.5f, 0, 1.0f};
        for (int32_t ankle : {ZpSkeleton::kLeftAnkle, ZpSkeleton::kRightAnkle}) {
            QvVector4 at;
            m_zp->GetBonePoint(&at, ankle, &sole);
            EXPECT_NEAR(at.y, 0.0f, 1.0f) << where << ", ankle node " << ankle;
        }
    }
    static InputFrame Gun(int16_t x, bool trigger = false) {
        InputFrame f{};
        f.onScreen = 1;
        f.x = x;
        f.y = 240;
        f.triggerPressed = f.triggerHeld = trigger ? 1 : 0;
        return f;
    }

    StageSetUp m_stage;
    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    TBGCtrl* m_control = nullptr;
    std::vector<std::unique_ptr<TestHidePlace>> m_hides;
    CZp* m_zp = nullptr;
    std::vector<int32_t> m_states;
    std::ostringstream m_trace;
    int m_frame = 0;
    bool m_lifeBullet = false;
};

TEST_F(DuelOnSampleStage, OutToShootBackToCoverOnToTheNextAndIntoAQuickZoom) {
    CCharaMgr::EntryChara({0, 0, 0, 0, 1, 0, 0});  // controller 0: this cabinet's gun
    m_zp = CCharaMgr::GetPlayerChara(0);
    ASSERT_NE(m_zp, nullptr);
    m_zp->OnCreate();  // as the game-play set-up does: controller, parts, effects
    m_zp->Reset({7, 1, 0, 0, 0});  // at hiding place 1, cover side 0
    m_zp->SetActive(1);
    LifeBullet::Reload(0);
    const InputFrame none{};

    Steps(none, 30);  // waits as placed
    ASSERT_EQ(m_zp->GetActionState(), BaseStart) << m_trace.str();
    ExpectFeetOnFloor("placed");
    const int32_t bullets = m_zp->GetBullets();
    ASSERT_GT(bullets, 0);

    // Gun on the right third: out on side 0 and shooting.
    ASSERT_TRUE(StepUntil(Gun(540), BaseAttack, 200)) << m_trace.str();
    EXPECT_EQ(m_zp->GetCoverSide(), 0);
    for (int i = 0; i < 40; ++i) Step(Gun(540, i % 8 == 0));
    EXPECT_LT(m_zp->GetBullets(), bullets) << "shots fired";

    // Gun off: back behind cover.
    ASSERT_TRUE(StepUntil(none, BaseWait, 300)) << m_trace.str();
    Steps(none, 200);  // the reload ends
    EXPECT_FALSE(m_zp->IsReloading());

    // Pedal A: on to hiding place 2.
    InputFrame pedal{};
    pedal.pedalAPressed = pedal.pedalAHeld = 1;
    Step(pedal);
    EXPECT_EQ(m_zp->GetBaseId(), 2);
    ASSERT_TRUE(StepUntil(none, BaseWait, 600)) << m_trace.str();
    QvVector4 at;
    m_zp->GetWorldPosition(&at);
    const QvVector4* point = m_zp->GetBasePoint();
    EXPECT_LT(std::hypot(at.x - point->x, at.z - point->z), 10.0f) << "at its base point";
    ExpectFeetOnFloor("at the next cover");

    // Aim, then pedal B at once: the quick zoom steps out, holds while the
    // gun stays, steps back when it leaves and moves to the nearest cover.
    Step(Gun(320));
    InputFrame zoom = Gun(320);
    zoom.pedalBPressed = zoom.pedalBHeld = 1;
    Step(zoom);
    EXPECT_EQ(m_zp->GetActionState(), QuickZoomStart);
    ASSERT_TRUE(StepUntil(Gun(320), QuickZoomLoop, 200)) << m_trace.str();
    EXPECT_EQ(m_zp->GetPoseKind(), 2);
    Steps(Gun(320), 10);
    ASSERT_TRUE(StepUntil(none, QuickZoomEnd, 20)) << m_trace.str();
    EXPECT_EQ(m_zp->GetPoseKind(), 3);
    ASSERT_TRUE(StepUntil(none, BaseWait, 600)) << m_trace.str();

    const std::vector<int32_t> expected = {
        BaseStart,                                          // placed
        BaseAppear, BaseAttack, BaseHide, BaseWait,         // out to shoot and back
        MoveNext, MoveLoop, MoveHide, BaseWait,             // on to the next cover
        QuickZoomStart, QuickZoomLoop, QuickZoomEnd,        // the quick zoom
        MoveNear, MoveHide, BaseWait,                       // already at the cover: back behind it
    };
    EXPECT_EQ(m_states, expected) << m_trace.str();
}

// A fighter running to the next cover with the gun on the screen (ready to
// fire, the gun-raise track at full weight) travels as far a frame as one
// running with the gun off (at the run's ready-to-fire playback rate, word
// 27 of his parameters against word 26), on legs that swing apart, the gun
// held forward.
// The aim tracks blended over every node stopped him (the root's travel was
// the aim pose's) with his legs together; once he travelled, he circled the
// offset end of his path short of the cover.
TEST_F(DuelOnSampleStage, ARunnerReadyToFireKeepsTravellingOnMovingLegs) {
    struct Run {
        float travel = 0.0f;      // over the first frames of MoveLoop
        float maxAim = 0.0f;      // weight of the gun-raise track
        float maxStride = 0.0f;   // the ankles apart along the way he faces
        float minReach = 1e9f;    // the gun hand ahead of the chest
        float readyRate = 1.0f;   // the run's playback rate ready to fire over its rate without
        bool arrived = false;     // out of the run at the next cover, within 10 of its base point
    };
    constexpr int kFrames = 60;
    // From hiding place 1, on pedal A, with this input while he runs.
    const auto run = [&](const InputFrame& during) {
        Run r;
        CCharaMgr::EntryChara({0, 0, 0, 0, 1, 0, 0});
        m_zp = CCharaMgr::GetPlayerChara(0);
        if (m_zp == nullptr) return r;
        m_zp->OnCreate();
        m_zp->Reset({7, 1, 0, 0, 0});
        m_zp->SetActive(1);
        LifeBullet::Reload(0);
        if (const CsdRecord* csd = m_zp->GetCsdRecord()) r.readyRate = csd->moveLoopSpeed[1] / csd->moveLoopSpeed[0];
        Steps(InputFrame{}, 30);
        InputFrame pedal = during;
        pedal.pedalAPressed = pedal.pedalAHeld = 1;
        Step(pedal);
        QvVector4 last;
        m_zp->GetWorldPosition(&last);
        for (int i = 0, moving = 0; i < 300 && moving < kFrames; ++i) {
            Step(during);
            QvVector4 at;
            m_zp->GetWorldPosition(&at);
            if (m_zp->GetActionState() == MoveLoop) {
                ++moving;
                r.travel += std::hypot(at.x - last.x, at.z - last.z);
                const float yaw = float(m_zp->GetMover()->GetYaw()) * 6.2831853f / 65536.0f;
                const float fx = std::sin(yaw), fz = std::cos(yaw);
                // Where the chest faces: the aim turns the upper body to
                // the look point, off the run's heading.
                QvMatrix facing;
                m_zp->GetBoneWorldMatrix(&facing, ZpSkeleton::kChest);
                const float flat = std::hypot(facing.m[8], facing.m[10]);
                const float cx = flat > 0.0f ? facing.m[8] / flat : fx, cz = flat > 0.0f ? facing.m[10] / flat : fz;
                QvVector4 left, right, chest, hand;
                m_zp->GetBonePosition(&left, ZpSkeleton::kLeftAnkle);
                m_zp->GetBonePosition(&right, ZpSkeleton::kRightAnkle);
                m_zp->GetBonePosition(&chest, ZpSkeleton::kChest);
                m_zp->GetBonePosition(&hand, ZpSkeleton::kRightHand);
                r.maxStride = std::max(r.maxStride, std::fabs((left.x - right.x) * fx + (left.z - right.z) * fz));
                r.minReach = std::min(r.minReach, (hand.x - chest.x) * cx + (hand.z - chest.z) * cz);
                r.maxAim = std::max(r.maxAim, m_zp->GetMotionPlayer()->GetTrack(1)->blendWeight);
            }
            last = at;
        }
        // On to the cover: a ready runner's path ends offset from the base
        // point (w sideways and w back, over 10 from it); he arrives there
        // too and hides at the base instead of circling the path's end.
        for (int i = 0; i < 600 && !r.arrived; ++i) {
            Step(during);
            r.arrived = m_zp->IsMoving() == 0 &&
                        Vec3::DistanceXZ(m_zp->GetLocalPosition(), m_zp->GetBasePoint()) < 10.0f;
        }
        m_zp->Kill();
        m_zp = nullptr;
        m_system.RunPrepare();
        m_system.RunMain();
        m_system.RunFinish();
        m_system.DeleteKilled();
        return r;
    };
    const Run aimed = run(Gun(320));
    const Run plain = run(InputFrame{});
    EXPECT_GT(aimed.maxAim, 0.9f) << "ready to fire on the run";
    EXPECT_EQ(plain.maxAim, 0.0f);
    EXPECT_GT(plain.travel, 0.3f * kFrames) << "the run's pace";
    EXPECT_NEAR(aimed.travel, plain.travel * aimed.readyRate, 0.1f * plain.travel) << "ready to fire as far as without";
    EXPECT_GT(aimed.maxStride, 3.0f) << "his legs swing apart";
    EXPECT_GT(aimed.minReach, 2.0f) << "the gun held forward";
    EXPECT_TRUE(aimed.arrived) << "ready to fire, at the next cover";
    EXPECT_TRUE(plain.arrived) << "at the next cover";
}

}  // namespace
