// The boss's state machine: what the idle machine chooses (by variant,
// level and activity), the wave path to a hover point, the satellite laser's
// timing and its wait for the screen, and the head-shot knock-back's phases
// with a pause holding it; in flight he counts as sliding.
#include "tests/game/bosses/boss/boss_fixture.h"

#include <array>
#include <cmath>

#include "framework/app/screen_mode.h"
#include "game/collision/body/body_collider.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/support/player_camera_scope.h"

namespace {

using namespace BossFixture;

class BossStates : public BossTest {
protected:
    // The request numbers of the states the boss enters, in order, over
    // frames (at most limit) until count states were entered.
    std::vector<int32_t> StatesEntered(CBoss* boss, size_t count, int limit) {
        std::vector<int32_t> entered;
        int32_t last = boss->GetStateNo();
        for (int i = 0; i < limit && entered.size() < count; ++i) {
            Frame();
            const int32_t now = boss->GetStateNo();
            if (now != last && now >= 0) entered.push_back(now);
            last = now;
        }
        return entered;
    }
    static QvVector4 Position(const CBoss* boss) {
        QvVector4 p;
        boss->GetWorldPosition(&p);
        return p;
    }
};

TEST_F(BossStates, TheIdleMachineChoosesByVariantLevelAndLife) {
    SetStep(4.0f);  // flights four times as fast
    // Level 0: variant B always moves, as A and C do at every level.
    RankSetLevel(0);
    CBoss* b0 = Make(1);
    EXPECT_EQ(StatesEntered(b0, 3, 8000), (std::vector<int32_t>{CBoss::kMove, CBoss::kMove, CBoss::kMove}));
    b0->Kill();
    RankSetLevel(5);
    CBoss* c = Make(2);
    EXPECT_EQ(StatesEntered(c, 2, 8000), (std::vector<int32_t>{CBoss::kMove, CBoss::kMove}));
    c->Kill();
    Frame();

    // Levels 1-15: B alternates; a laser cut short by a hit counts as done.
    auto* b = new ScriptedBoss(CCharaMgr::GetCharaParent(), Param(1), 1);
    b->OnCreate();
    b->Reset({0, 1, 0, 0, 0});
    b->SetActive(1);
    SetLife(500);
    EXPECT_EQ(StatesEntered(b, 2, 8000), (std::vector<int32_t>{CBoss::kMove, CBoss::kSatelliteLaser}));
    b->code = 4;
    const QvVector4 origin{0, 0, 0, 1.0f};
    b->AddHit(1, 0, 1.0f, 0, &origin, &origin);
    EXPECT_EQ(StatesEntered(b, 2, 8000), (std::vector<int32_t>{CBoss::kMiddleDamage, CBoss::kMove}));
    EXPECT_EQ(b->GetLaserPhase(), 0);
    EXPECT_EQ(StatesEntered(b, 1, 8000), (std::vector<int32_t>{CBoss::kSatelliteLaser}));
}

TEST_F(BossStates, AnInactiveBossWaitsUntilItsResetThenKeepsFlying) {
    CBoss* boss = Make(0, false);
    boss->SetActive(0);
    Frame();
    ASSERT_EQ(boss->GetStateNo(), CBoss::kWait);
    EXPECT_FLOAT_EQ(boss->GetStateTimer(), 179.0f);
    const int waited = FramesUntil([&] { return boss->GetStateNo() != CBoss::kWait; }, 400);
    EXPECT_EQ(waited, 180);  // the timer runs out, Null, then a new wait
    EXPECT_EQ(StatesEntered(boss, 1, 10), (std::vector<int32_t>{CBoss::kWait}));

    boss->Reset({0, 1, 0, 0, 0});
    EXPECT_EQ(boss->IsActive(), 0);
    SetStep(4.0f);
    EXPECT_EQ(StatesEntered(boss, 3, 8000), (std::vector<int32_t>{CBoss::kMove, CBoss::kMove, CBoss::kMove}));
}

TEST_F(BossStates, TheWavePathToAHoverPoint) {
    CBoss* boss = Make(0);
    const QvVector4 p = Position(boss);
    // Level 0, every variant: amplitude 10, short step 15, long step 20.
    const struct {
        const char* name;
        QvVector4 d;
        std::vector<std::array<float, 2>> path;  // along the target, up
    } cases[] = {
        {"12 away: s = 17, ends at the target",
         {12, 0, 0, 0},
         {{20, 10}, {40, 0}, {23, -10}, {6, 0}, {-11, 10}, {-28, 0}, {-8, -10}, {12, 0}}},
        {"50 away: one wave, 20 along",
         {50, 0, 0, 0},
         {{20, 10}, {40, 0}, {25, -10}, {10, 0}, {-5, 10}, {-20, 0}, {0, -10}, {20, 0}}},
        {"12 away towards -x: the frame turned half about Y",
         {-12, 0, 0, 0},
         {{20, 10}, {40, 0}, {23, -10}, {6, 0}, {-11, 10}, {-28, 0}, {-8, -10}, {12, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boss->SetHoverTarget({p.x + c.d.x, p.y + c.d.y, p.z + c.d.z, 1.0f});
        ASSERT_EQ(boss->BuildMovePath(), 0);
        const CPath& path = boss->GetMovePath();
        ASSERT_EQ(path.GetCount(), 9);
        EXPECT_FLOAT_EQ(path.GetPoint(1)->position.x, p.x);
        const float sign = c.d.x < 0.0f ? -1.0f : 1.0f;
        for (size_t i = 0; i < c.path.size(); ++i) {
            const QvVector4& at = path.GetPoint(int32_t(i) + 2)->position;
            EXPECT_NEAR(at.x - p.x, sign * c.path[i][0], 1e-3f) << "point " << i + 1;
            EXPECT_NEAR(at.y - p.y, c.path[i][1], 1e-3f) << "point " << i + 1;
            EXPECT_NEAR(at.z - p.z, 0.0f, 1e-3f) << "point " << i + 1;
        }
        EXPECT_FLOAT_EQ(boss->GetPathParam(), path.GetPoint(1)->key);
        EXPECT_GT(boss->GetPathLength(), 40.0f);
    }

    // Any direction: the frame's X axis points at the target, Y stays up.
    boss->SetHoverTarget({p.x, p.y, p.z + 12.0f, 1.0f});
    ASSERT_EQ(boss->BuildMovePath(), 0);
    const QvVector4& end = boss->GetMovePath().GetPoint(9)->position;
    EXPECT_NEAR(end.x, p.x, 0.01f);
    EXPECT_NEAR(end.z, p.z + 12.0f, 0.01f);
    EXPECT_NEAR(boss->GetMovePath().GetPoint(2)->position.y, p.y + 10.0f, 0.01f);

    // Within 1.0 horizontally nothing is built.
    const float param = boss->GetPathParam();
    boss->SetHoverTarget({p.x + 0.6f, p.y + 8.0f, p.z - 0.6f, 1.0f});
    EXPECT_EQ(boss->BuildMovePath(), 1);
    EXPECT_FLOAT_EQ(boss->GetPathParam(), param);
}

TEST_F(BossStates, TheFlightReachesItsHoverPoint) {
    CBoss* boss = Make(0);
    SetStep(2.0f);
    Frame();
    ASSERT_EQ(boss->GetStateNo(), CBoss::kMove);
    EXPECT_FLOAT_EQ(boss->GetPathSpeed(), 0.4f);
    const QvVector4 target = *boss->GetHoverTarget();
    const int frames = FramesUntil([&] { return boss->GetStateNo() != CBoss::kMove; }, 8000);
    ASSERT_GT(frames, 0);
    const QvVector4 at = Position(boss);
    EXPECT_LE(std::hypot(at.x - target.x, at.z - target.z), 1.0f);
    const MotionRequest idle = BossData::Motion(BossData::kIdleMotion);
    EXPECT_EQ(boss->GetMotionPlayer()->IsPlaying(&idle, 0), 0) << "a flight motion played";
}

// The flying boss reports JumpAttack, which has no moving bit: he counts as
// sliding (a leap's sliding phase) in flight and only there, so that a zoom
// held on him lets go as he flies out of its narrow view (the zoom
// controller's hold for a moving or sliding target).
TEST_F(BossStates, InFlightAndOnlyThereTheBossCountsAsSliding) {
    ScriptedBoss* boss = MakeScripted();
    SetLife(500);
    SetStep(4.0f);
    int flying = 0, resting = 0;
    for (int i = 0; i < 600; ++i) {
        Frame();
        const bool inFlight = boss->GetStateNo() == CBoss::kMove;
        ASSERT_EQ(boss->IsSliding(), inFlight) << "frame " << i << ", state " << boss->GetStateNo();
        EXPECT_EQ(boss->GetActionState(), CBoss::kReportNormal);
        EXPECT_FALSE(boss->IsMoving());
        (inFlight ? flying : resting) += 1;
    }
    EXPECT_GT(flying, 400) << "the boss flies from hover point to hover point";
    EXPECT_GT(resting, 0) << "and chooses the next one between flights";

    // Flinching from a body hit, he is not sliding.
    boss->code = 4;
    const QvVector4 origin{0, 0, 0, 1.0f};
    boss->AddHit(1, 0, 1.0f, 0, &origin, &origin);
    Frame();
    ASSERT_EQ(boss->GetStateNo(), CBoss::kMiddleDamage);
    EXPECT_FALSE(boss->IsSliding());

    // An inactive boss that was never reset waits, not sliding.
    CBoss* waiting = Make(0, false);
    waiting->SetActive(0);
    Frame();
    ASSERT_EQ(waiting->GetStateNo(), CBoss::kWait);
    EXPECT_FALSE(waiting->IsSliding());
}

class BossLaser : public BossStates {
protected:
    void SetUp() override {
        BossStates::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ScreenModeInit(0, nullptr, 1, 640);
        m_cameras = std::make_unique<PlayerCameraScope>();
        m_rival = MakeRival({20, 0, 60, 1.0f});
        Look({0, 30, 110, 1.0f});
        m_body = CBodySphere::Create(5.0f);
        ASSERT_TRUE(CBodyMgr::Add(m_body));
    }
    void TearDown() override {
        if (m_body != nullptr) {
            CBodyMgr::Remove(m_body);
            m_body->OnUnregister();
        }
        // The boss and its units first: the camera scope's game-play set-up
        // deletes every gun-hit collider still listed when it goes.
        m_system.KillAll();
        m_system.DeleteKilled();
        m_cameras.reset();
        BossStates::TearDown();
    }
    // Player 0's camera from behind the rival towards a point.
    static void Look(const QvVector4& at) {
        HyCamera* camera = PlayerCameraScope::Camera();
        camera->SetPositionXYZ(0, 20, 0);
        camera->SetTargetXYZ(at.x, at.y, at.z);
        camera->SetUpVectorXYZ(0, 1.0f, 0);
    }
    CBoss* Laser(int32_t level) {
        RankSetLevel(level);
        CBoss* boss = Make(1);
        SetLife(500);
        boss->SetRequestNo(CBoss::kSatelliteLaser);
        boss->RequestState();
        return boss;
    }

    std::unique_ptr<PlayerCameraScope> m_cameras;
    StandingChara* m_rival = nullptr;
    CBodySphere* m_body = nullptr;
};

TEST_F(BossLaser, FiresAfterTheLevelsChargeAndBlastsAtTheRivalsFeet) {
    for (const auto& c : {std::pair{0, 180}, std::pair{12, 42}}) {
        SCOPED_TRACE(c.first);
        CBoss* boss = Laser(c.first);
        const QvVector4 home = Position(boss);
        Look(home);
        const MotionRequest fire = BossData::Motion(BossData::kLaserFireMotion);
        CMotionPlayer* player = boss->GetMotionPlayer();
        ASSERT_GT(FramesUntil([&] { return boss->GetLaserPhase() == 2; }, 200), 0);
        EXPECT_EQ(boss->GetStateNo(), CBoss::kSatelliteLaser);
        // The target: on the boss-rival line where x is 20 (the rival's own
        // x here), on the ground.
        EXPECT_FLOAT_EQ(boss->GetLaserTarget()->x, 20.0f);
        EXPECT_FLOAT_EQ(boss->GetLaserTarget()->z, 60.0f);
        EXPECT_FLOAT_EQ(boss->GetLaserTarget()->y, 0.0f);
        m_body->SetPosition(boss->GetLaserTarget());
        EXPECT_EQ(FramesUntil([&] { return player->IsPlaying(&fire, 0) != 0; }, 400), c.second);
        EXPECT_EQ(FramesUntil([&] { return boss->GetLaserPhase() == 3; }, 400), 120);
        EXPECT_FALSE(m_body->IsHit());
        EXPECT_EQ(FramesUntil([&] { return m_body->IsHit(); }, 400), 7) << "the blast 127 after the fire";
        int32_t kind = 0;
        EXPECT_TRUE(m_body->GetHitKind(&kind));
        EXPECT_EQ(kind, 3);
        m_body->Set(CBodyCollider::kSetClear, nullptr);
        // Done once the idle motion plays again: Null, then the choice.
        EXPECT_GT(FramesUntil([&] { return boss->GetStateNo() != CBoss::kSatelliteLaser; }, 400), 0);
        // The next choice is a flight (which this boss, never having flown to
        // its chosen point, may find already reached).
        EXPECT_GT(FramesUntil([&] { return boss->GetRequestNo() != CBoss::kSatelliteLaser; }, 10), 0);
        EXPECT_EQ(boss->GetRequestNo(), CBoss::kMove);
        boss->Kill();
        Frame();
    }
}

TEST_F(BossLaser, WaitsWhileTheBossIsOffPlayer0sScreenOrTheRivalIsBlownOff) {
    CBoss* boss = Laser(1);
    Look({0, 20, -100, 1.0f});  // away from the boss
    Frames(60);
    EXPECT_EQ(boss->GetLaserPhase(), 0);
    m_rival->situation = 2;  // the rival aims through its zoom: no wait
    Frame();
    EXPECT_EQ(boss->GetLaserPhase(), 1);

    CBoss* other = Laser(1);
    Look(Position(other));
    m_rival->situation = 0;
    for (int32_t state : {10, 18, 24}) {
        m_rival->state = state;
        Frames(5);
        EXPECT_EQ(other->GetLaserPhase(), 0) << "rival state " << state;
    }
    m_rival->state = 25;
    Frame();
    EXPECT_EQ(other->GetLaserPhase(), 1);
}

TEST_F(BossStates, TheKnockBackPhasesAndAPauseHoldingIt) {
    ScriptedBoss* boss = MakeScripted();
    SetLife(500);
    Frame();
    boss->code = 6;
    const QvVector4 origin{0, 0, 0, 1.0f};
    boss->AddHit(1, 0, 1.0f, 0, &origin, &origin);
    Frame();
    ASSERT_EQ(boss->GetStateNo(), CBoss::kHeadShot);
    CMotionPlayer* player = boss->GetMotionPlayer();
    auto phaseAt = [&](int32_t phase) {
        FramesUntil([&] { return boss->GetKnockPhase() == phase; }, 200);
        return player->GetTrackFrame(0);
    };
    EXPECT_NEAR(phaseAt(1), 20.0f, 1.0f);
    const float y = boss->GetKnockVelocity()->y;
    Frame();
    EXPECT_LT(boss->GetKnockVelocity()->y, y) << "falling in phase 1";

    // Paused: nothing moves and the phase holds.
    SetStep(0.0f);
    const QvVector4 held = Position(boss);
    const int32_t phase = boss->GetKnockPhase();
    Frames(100);
    EXPECT_EQ(boss->GetKnockPhase(), phase);
    EXPECT_EQ(boss->GetStateNo(), CBoss::kHeadShot);
    EXPECT_FLOAT_EQ(Position(boss).y, held.y);
    SetStep(1.0f);

    EXPECT_NEAR(phaseAt(2), 50.0f, 1.0f);
    FramesUntil([&] { return boss->GetKnockPhase() == 3; }, 200);
    EXPECT_EQ(boss->GetKnockPhase(), 3);
    EXPECT_GT(FramesUntil([&] { return boss->GetStateNo() != CBoss::kHeadShot; }, 300), 0);
    EXPECT_EQ(boss->GetActionState(), CBoss::kReportNormal);
}

}  // namespace
