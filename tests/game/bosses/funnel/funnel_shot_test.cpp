// The unit's missiles: held on the launcher node until released, gone with
// their unit, homing until within the level's distance, shot down by one
// hit (not of kind 8), removed off screen only beyond 50 from the rival,
// and the turn straight away from the rival.
#include <cmath>
#include <cstring>

#include "game/collision/hit_mgr/hit_mgr.h"
#include "tests/game/bosses/funnel/funnel_fixture.h"

namespace {

using namespace FunnelFixture;

class FunnelShots : public FunnelTest {
protected:
    void SetUp() override {
        FunnelTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_rival = MakeRival({0, 5, 120, 1.0f});
        m_boss = Make(0);
        Step();
        m_unit = m_boss->GetUnit(0);
    }
    // A missile on the unit's node 37.
    CFunnelShot* Shot() { return CFunnelShot::Create(m_boss, m_unit, 37); }
    // One held for a frame, then released at (60, 40, 60) along +x (to the
    // rival's side, 100 away) and flown for a frame.
    CFunnelShot* Released() {
        CFunnelShot* shot = Shot();
        Step();
        Place(shot, {60, 40, 60, 1.0f}, {1, 0, 0, 0});
        shot->Release();
        Step();
        return shot;
    }
    static QvVector4 At(const CFunnelShot* shot) {
        const QvMatrix& m = *const_cast<CFunnelShot*>(shot)->GetMatrix();
        return {m.m[12], m.m[13], m.m[14], 1.0f};
    }
    static void Place(CFunnelShot* shot, const QvVector4& at, const QvVector4& forward) {
        QvMatrix m = kQvMtxIdentity;
        // Z along forward, X horizontal.
        QvVector z{forward.x, forward.y, forward.z};
        qvVecNormalize(&z, &z);
        QvVector x{z.z, 0, -z.x};
        qvVecNormalize(&x, &x);
        const QvVector y{z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x};
        m.m[0] = x.x, m.m[1] = x.y, m.m[2] = x.z;
        m.m[4] = y.x, m.m[5] = y.y, m.m[6] = y.z;
        m.m[8] = z.x, m.m[9] = z.y, m.m[10] = z.z;
        m.m[12] = at.x, m.m[13] = at.y, m.m[14] = at.z;
        shot->SetMatrix(m);
    }
    bool Alive(const CFunnelShot* shot, uint32_t id) { return m_boss->FindLiveTask(id, nullptr) == shot; }

    StandingChara* m_rival = nullptr;
    CBoss* m_boss = nullptr;
    CFunnel* m_unit = nullptr;
};

TEST_F(FunnelShots, AHeldMissileFollowsItsNodeAndVanishesWithItsUnitWithoutExploding) {
    CFunnelShot* shot = Shot();
    const uint32_t id = shot->GetId();
    Steps(3);
    QvMatrix node;
    m_unit->GetNodeMatrix(&node, 37);
    EXPECT_EQ(shot->GetState(), CFunnelShot::kHeld);
    // Taken in the Prepare pass: the unit flies on by at most a frame's step.
    EXPECT_LT(Distance(At(shot), {node.m[12], node.m[13], node.m[14], 1.0f}), 1.0f);
    EXPECT_EQ(shot->GetCollider(), nullptr) << "no collider before release";
    m_unit->SetLife(0.0f);
    Step();
    EXPECT_FALSE(Alive(shot, id));
}

TEST_F(FunnelShots, HomingStopsForGoodWithinTheLevelsDistance) {
    for (const auto& [level, stop] : {std::pair{0, 30.0f}, std::pair{12, 17.0f}}) {
        SCOPED_TRACE(level);
        RankSetLevel(level);
        CFunnelShot* shot = Released();
        const uint32_t id = shot->GetId();
        EXPECT_NE(shot->GetCollider(), nullptr) << "a collider from the release on";
        const int homing = StepsUntil([&] { return shot->GetState() == CFunnelShot::kHoming; }, 20);
        EXPECT_EQ(homing, 9) << "ten frames straight on";
        QvVector4 rival;
        m_rival->GetWorldPosition(&rival);
        const int freed = StepsUntil([&] { return shot->GetState() != CFunnelShot::kHoming; }, 2000);
        ASSERT_GT(freed, 0);
        if (!Alive(shot, id)) continue;  // it hit the rival's body on the way
        ASSERT_EQ(shot->GetState(), CFunnelShot::kFree);
        const float near = Distance(At(shot), rival);
        EXPECT_LT(near, stop + 1.0f);
        EXPECT_GT(shot->GetTurnRate(), 0.0f);
        EXPECT_LE(shot->GetTurnRate(), 4096.0f);
        // No more turning: it flies straight on.
        const QvMatrix before = *shot->GetMatrix();
        Steps(5);
        if (!Alive(shot, id)) continue;
        const QvMatrix& after = *shot->GetMatrix();
        EXPECT_FLOAT_EQ(after.m[8], before.m[8]);
        EXPECT_FLOAT_EQ(after.m[10], before.m[10]);
        shot->Kill();
        Step();
    }
}

TEST_F(FunnelShots, OneHitShootsItDownAndKind8DoesNot) {
    for (const auto& [kind, down] : {std::pair{8, false}, std::pair{1, true}}) {
        SCOPED_TRACE(kind);
        CFunnelShot* shot = Released();
        const uint32_t id = shot->GetId();
        ASSERT_NE(shot->GetCollider(), nullptr);
        SHitQuery query{};
        query.kind = uint16_t(kind);
        const float damage = 1.0f;
        std::memcpy(&query.value, &damage, sizeof query.value);
        SHitResult result{};
        ASSERT_EQ(CHitMgr::Broadcast(shot->GetCollider(), &query, &result), 1);
        Frame();
        EXPECT_EQ(shot->GetState() == CFunnelShot::kShotDown, down);
        CHitMgr::ClearHits();
        Step();
        EXPECT_EQ(Alive(shot, id), !down);
        if (!down) {
            EXPECT_FLOAT_EQ(shot->GetLife(), 1.0f);
            shot->Kill();
            Step();
        }
    }
}

TEST_F(FunnelShots, InFreeFlightItIsRemovedOffScreenOnlyBeyond50FromTheRival) {
    Look({0, 20, 300, 1.0f}, {0, 20, 600, 1.0f});  // the rival and the shots behind the camera
    const struct {
        QvVector4 at;
        bool kept;
    } cases[] = {{{0, 5, 140, 1.0f}, true}, {{30, 5, 90, 1.0f}, true}, {{0, 5, 180, 1.0f}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.z);
        CFunnelShot* shot = Shot();
        const uint32_t id = shot->GetId();
        Step();
        shot->Release();
        Step();
        shot->SetState(CFunnelShot::kFree);
        // Pointing away from everything, slowly off.
        Place(shot, c.at, {0, 1, 0, 0});
        Step();
        EXPECT_EQ(Alive(shot, id), c.kept);
        if (Alive(shot, id)) {
            shot->Kill();
            Step();
        }
    }
}

TEST(FunnelShotTurn, StraightAwayItTurnsAboutItsOwnYAndNeverBecomesNaN) {
    QvMatrix m = kQvMtxIdentity;  // forward +z
    const QvAngle a = CFunnelShot::TurnTowards(&m, {0, 0, -5.0f, 0}, 1024.0f);
    EXPECT_EQ(a, 0x8000);
    for (float v : m.m) EXPECT_FALSE(std::isnan(v));
    EXPECT_NEAR(m.m[9], 0.0f, 1e-5f) << "the turn stays in the X-Z plane (about Y)";
    EXPECT_GT(std::fabs(m.m[8]), 0.05f) << "the forward axis moved";
    // A plain turn: a quarter turn off, at most the step.
    QvMatrix n = kQvMtxIdentity;
    EXPECT_EQ(CFunnelShot::TurnTowards(&n, {1.0f, 0, 0, 0}, 0x1000), 0x4000);
    EXPECT_NEAR(n.m[8], std::sin(3.14159265f / 8.0f), 1e-3f) << "forward now leans towards +x";
    QvMatrix o = kQvMtxIdentity;
    CFunnelShot::TurnTowards(&o, {1.0f, 0, 0, 0}, 0x8000);
    EXPECT_NEAR(o.m[8], 1.0f, 1e-3f) << "never past the direction";
}

}  // namespace
