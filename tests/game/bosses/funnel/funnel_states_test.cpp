// The unit's states on the real layers: anchors and their occupancy, what
// units do while the boss fires its satellite laser, the unit laser's aim,
// beam and single damage, hits by code and kind, the crash and relaunch,
// and the boss's loss.
#include <cstring>

#include "game/collision/hit_mgr/hit_mgr.h"
#include "tests/game/bosses/funnel/funnel_fixture.h"
#include "tests/game/bosses/funnel/funnel_shoot.h"

namespace {

using namespace FunnelFixture;

// Collider index of the unit, -1 for another collider.
int32_t ColliderOf(const CFunnel* unit, const CHitCollider* c) {
    for (int32_t i = 0; i < CFunnel::kColliders; ++i) {
        if (c != nullptr && unit->GetCollider(i) == c) return i;
    }
    return -1;
}

class FunnelStates : public FunnelTest {
protected:
    // Variant C's four anchors: 1 and 2 near the rival's place (0, 0, 80),
    // 3 and 4 far off.
    void FourAnchors() {
        AddAnchor(1, {0, 30, 50, 1.0f}, {0, 30, 80, 1.0f});
        AddAnchor(2, {20, 30, 50, 1.0f}, {20, 30, 80, 1.0f});
        AddAnchor(3, {-50, 30, -50, 1.0f}, {-50, 30, 0, 1.0f});
        AddAnchor(4, {60, 30, -60, 1.0f}, {60, 30, 0, 1.0f});
    }
    // The states a unit enters, in order, over frames until count states
    // were entered (at most limit); `each` runs before every frame.
    template <class F>
    std::vector<int32_t> Entered(CFunnel* unit, size_t count, int limit, F each) {
        std::vector<int32_t> entered;
        int32_t last = unit->GetStateNo();
        const uint32_t id = unit->GetId();
        for (int i = 0; i < limit && entered.size() < count; ++i) {
            each();
            Step();
            if (CCharaMgr::GetCharaParent()->FindLiveTask(id, nullptr) == nullptr) break;
            const int32_t now = unit->GetStateNo();
            if (now != last && now >= 0) entered.push_back(now);
            last = now;
        }
        return entered;
    }
};

TEST_F(FunnelStates, PickAimAnchorTakesTheNearestFreeAnchorByBothMasks) {
    MakeRival({0, 0, 80, 1.0f});
    FourAnchors();
    CBoss* boss = Make(2);
    CFunnel* unit = boss->GetUnit(0);  // group 1
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->GetAnchorGroup(), 1);
    const struct {
        int32_t own, other;
        bool ok;
        int32_t anchor;
    } cases[] = {
        {0, 0, true, 1},             // both free, neither held by the other group: nearer to the rival
        {1 << 1, 0, true, 2},        // the nearest held by the group: the second
        {1 << 2, 0, true, 1},        // the second held: the nearest
        {(1 << 1) | (1 << 2), 0, false, 0},  // both held: nothing
        {0, 1 << 1, true, 2},        // the other group holds the nearest: the free one
        {0, 1 << 2, true, 1},
        {0, (1 << 1) | (1 << 2), true, 1},  // both held there: the nearer to the rival
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "own " << c.own << " other " << c.other);
        unit->ReleaseAnchor();
        boss->SetAnchorMask(1, c.own);
        boss->SetAnchorMask(0, c.other);
        EXPECT_EQ(unit->PickAimAnchor(), c.ok);
        EXPECT_EQ(unit->GetAnchor(), c.anchor);
        if (c.ok) {
            EXPECT_NE(boss->GetAnchorMask(1) & (1 << c.anchor), 0) << "the group marks it";
            EXPECT_FLOAT_EQ(unit->GetTarget().y, 30.0f) << "group 1 flies at the anchor's height";
        }
    }
    // With only anchor 1 in the area: taken unless the group holds it.
    m_anchors.erase(m_anchors.begin() + 1, m_anchors.end());
    unit->ReleaseAnchor();
    boss->SetAnchorMask(1, 0);
    EXPECT_TRUE(unit->PickAimAnchor());
    EXPECT_EQ(unit->GetAnchor(), 1);
    unit->ReleaseAnchor();
    boss->SetAnchorMask(1, 1 << 1);
    EXPECT_FALSE(unit->PickAimAnchor());
    m_anchors.clear();
    EXPECT_FALSE(unit->PickAimAnchor()) << "no anchor at all";
}

TEST_F(FunnelStates, WithoutAnchorsOrAVisibleOneNothingIsRequested) {
    MakeRival({0, 0, 80, 1.0f});
    // Variant A has no anchors: aim-point flights and the gun request
    // nothing and the unit stays idle.
    CBoss* a = Make(0);
    CFunnel* unit = a->GetUnit(0);
    Step();
    for (int32_t n : {1, 6, 7, 8}) {
        unit->SetRequestNo(n);
        unit->RequestState();
        EXPECT_EQ(unit->GetMachine().GetRequested().id, 0) << n;
        EXPECT_EQ(unit->GetAnchor(), 0);
    }
    a->Kill();
    Step();

    // Variant B's charge off screen takes a visible anchor, and none on
    // screen requests nothing.
    FourAnchors();
    AddAnchor(5, {0, 30, 300, 1.0f}, {0, 30, 0, 1.0f});
    AddAnchor(6, {0, 30, 320, 1.0f}, {0, 30, 0, 1.0f});
    Look({0, 20, 200, 1.0f}, {0, 20, 400, 1.0f});  // towards +z: only anchors 5 and 6 ahead
    CBoss* b = Make(1);
    CFunnel* charger = b->GetUnit(0);
    QvMatrix away = kQvMtxIdentity;
    away.m[14] = -500.0f;
    charger->SetWorldMatrix(away);
    charger->ReleaseAnchor();
    charger->SetRequestNo(9);
    charger->RequestState();
    EXPECT_EQ(charger->GetMachine().GetRequested().id, 2) << "AimPointMove, then the charge";
    EXPECT_TRUE(charger->GetAnchor() == 5 || charger->GetAnchor() == 6) << charger->GetAnchor();
    Look({0, 20, 200, 1.0f}, {0, 20, 1000, 1.0f});
    m_anchors.pop_back();
    m_anchors.pop_back();
    charger->SetWorldMatrix(away);
    charger->SetRequestNo(9);
    const int32_t before = charger->GetMachine().GetCount();
    charger->RequestState();
    EXPECT_EQ(charger->GetMachine().GetCount(), before) << "nothing queued";
}

TEST_F(FunnelStates, DuringTheBossLaserUnitsFlyBackAndCircleAndTheGunGivesUp) {
    MakeRival({0, 0, 80, 1.0f});
    FourAnchors();
    CBoss* boss = Make(2);
    CFunnel* unit = boss->GetUnit(1);
    unit->SetRequestNo(1);
    unit->RequestState();
    Step();
    ASSERT_EQ(unit->GetStateNo(), CFunnel::kAimPointMove);
    const auto laser = [&] { boss->SetRequestNo(CBoss::kSatelliteLaser); };
    // The flight ends at once, the unit flies back to its mount point and circles.
    EXPECT_EQ(Entered(unit, 2, 3000, laser), (std::vector<int32_t>{CFunnel::kApproach, CFunnel::kRoundMove}));
    EXPECT_EQ(unit->GetRequestNo(), 0);
    EXPECT_NE(unit->GetFlags() & CFunnel::kAttached, 0);

    // A machine-gun unit still on its way gives its anchor up and flies back.
    boss->SetRequestNo(CBoss::kMove);
    CFunnel* gunner = boss->GetUnit(2);
    gunner->SetRequestNo(7);
    gunner->RequestState();
    ASSERT_NE(gunner->GetAnchor(), 0);
    Step();
    ASSERT_EQ(gunner->GetStateNo(), CFunnel::kAimPointMove);
    const auto entered = Entered(gunner, 2, 50, laser);
    EXPECT_EQ(entered, (std::vector<int32_t>{CFunnel::kMachineGunFire, CFunnel::kApproach}));
    EXPECT_EQ(gunner->GetAnchor(), 0);
    EXPECT_EQ(boss->GetAnchorMask(gunner->GetAnchorGroup()) & ~1, 0);
}

TEST_F(FunnelStates, HitsDamageByCodeAndKindAndTheCrashedUnitReturns300FramesLater) {
    MakeRival({0, 0, 80, 1.0f});
    CBoss* boss = Make(2);
    Step();
    CFunnel* unit = boss->GetUnit(0);
    ASSERT_FLOAT_EQ(unit->GetLife(), 3.0f);
    // Away from the boss and the other units, whose figures of eight cross.
    unit->Detach();
    QvMatrix away = kQvMtxIdentity;
    away.m[12] = 60.0f, away.m[13] = 40.0f, away.m[14] = 60.0f;
    unit->SetWorldMatrix(away);
    Step();
    // Collider i sits on its node; collider 1 (node 3) is armour that only sparks.
    const auto node = [&](int32_t n) {
        QvMatrix m;
        unit->GetNodeMatrix(&m, n);
        return QvVector4{m.m[12], m.m[13], m.m[14], 1.0f};
    };
    const auto from = [&](const QvVector4& at) {
        QvMatrix world;
        unit->GetWorldMatrix(&world);
        return QvVector4{at.x + world.m[8] * 3.0f, at.y + world.m[9] * 3.0f, at.z + world.m[10] * 3.0f, 1.0f};
    };
    const struct {
        int32_t node, collider, kind;
        float damage, life;
    } cases[] = {{1, 0, 8, 1.0f, 3.0f}, {3, 1, 1, 1.0f, 3.0f}, {36, 21, 1, 1.0f, 2.0f}, {1, 0, 1, 0.5f, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "node " << c.node << " kind " << c.kind);
        const QvVector4 at = node(c.node);
        ASSERT_EQ(ColliderOf(unit, FunnelShoot(from(at), at, c.kind, c.damage)), c.collider);
        Step();
        EXPECT_FLOAT_EQ(unit->GetLife(), c.life);
    }
    // Lethal: the crash frees the slot; the boss relaunches it at once,
    // hidden, and shows it 300 frames later at its path's start.
    const QvVector4 at = node(36);
    ASSERT_EQ(ColliderOf(unit, FunnelShoot(from(at), at, 1, 2.0f)), 21);
    Step();
    EXPECT_EQ(unit->GetStateNo(), CFunnel::kCrash);
    EXPECT_EQ(unit->GetCollider(0), nullptr) << "colliders gone at once";
    EXPECT_EQ(boss->GetUnit(0), unit);
    Step();
    EXPECT_EQ(boss->GetUnit(0), nullptr) << "the slot freed";
    EXPECT_EQ(boss->GetLiveUnitCount(), 3);
    Step();
    CFunnel* next = boss->GetUnit(0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(boss->GetLiveUnitCount(), 4);
    EXPECT_NE(next->GetFlags() & CFunnel::kHidden, 0);
    EXPECT_EQ(next->GetStateNo(), CFunnel::kRecruital);
    const int shown = StepsUntil([&] { return (next->GetFlags() & CFunnel::kHidden) == 0; }, 400);
    EXPECT_NEAR(shown, 300, 1);
    EXPECT_NE(next->GetCollider(0), nullptr);
}

TEST_F(FunnelStates, TheRelaunchedUnitStartsOnItsVariantsPathForEitherSide) {
    MakeRival({0, 0, 80, 1.0f});
    const struct {
        int32_t variant;
        float eyeX, x;
    } cases[] = {
        // Seen from +x the boss's facing (+z) points to the view's left.
        {0, 200, -100}, {0, -200, 100}, {2, 200, 100}, {2, -200, -100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " eye x " << c.eyeX);
        Look({c.eyeX, 30, 0, 1.0f}, {0, 30, 0, 1.0f});
        CBoss* boss = Make(c.variant);
        CFunnel* old = boss->GetUnit(1);
        old->SetLife(0.0f);
        StepsUntil([&] { return boss->GetUnit(1) != nullptr && boss->GetUnit(1) != old; }, 5);
        CFunnel* next = boss->GetUnit(1);
        ASSERT_NE(next, nullptr);
        StepsUntil([&] { return (next->GetFlags() & CFunnel::kHidden) == 0; }, 400);
        const QvVector4 p = Position(next);
        EXPECT_NEAR(p.x, c.x, 2.0f);
        EXPECT_NEAR(p.z, 0.0f, 2.0f);
        EXPECT_NEAR(p.y, 35.0f, 2.0f);
        boss->Kill();
        Step();
    }
}

TEST_F(FunnelStates, OnTheBossLossEveryUnitDiesWithoutFreeingItsSlot) {
    MakeRival({0, 0, 80, 1.0f});
    CBoss* boss = Make(2);
    Step();
    boss->RequestLose();
    Steps(3);
    int32_t units = 0;
    for (MlTask* t = boss->GetFirstChild(); t != nullptr; t = t->GetNext()) units += dynamic_cast<CFunnel*>(t) != nullptr;
    EXPECT_EQ(units, 0);
    EXPECT_EQ(boss->GetLiveUnitCount(), 4) << "no slot freed, nothing relaunched";
    for (int32_t slot = 0; slot < CBoss::kUnitSlots; ++slot)
        EXPECT_EQ(boss->GetUnit(slot), nullptr) << "slot " << slot << " still points at its deleted unit";
}

}  // namespace
