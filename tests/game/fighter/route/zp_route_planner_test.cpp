// The route planner: side offset, detours around writer-made walls, route
// rules at a detour, the side retry and the route step's look-ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/collision/stage/coll_mgr.h"
#include "game/collision/zone/zone_collider.h"
#include "tests/support/test_hide_place.h"
#include "tests/game/fighter/zp/zp_fixture.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

using namespace ZpFixture;
using Bytes = std::vector<uint8_t>;

// The default placement record: route height 2.0, side distance 10.0.
constexpr float kHeight = 2.0f;

class RoutePlanner : public ZpTest {
protected:
    void SetUp() override {
        ZpTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CCollMgr::RemoveAll(31);
        m_blocks.reserve(8);
        m_zp = Make();
        m_zp->Reset(Start(12, 0));
    }
    void TearDown() override {
        CCollMgr::RemoveAll(31);
        for (CZoneCollider* zone : m_zones) {
            CZoneMgr::Remove(zone);
            zone->OnUnregister();
        }
        ZpTest::TearDown();
    }
    // A wall box across z = 19..21 from x = minX to maxX, in stage list 1.
    void Wall(float minX, float maxX) {
        m_blocks.push_back(WriteHitMesh({HitMeshBox({minX, -10, 19, 1}, {maxX, 10, 21, 1}, 1)}));
        Bytes& b = m_blocks.back();
        SHitMesh* mesh = HitMesh::Prepare(b.data(), uint32_t(b.size()));
        ASSERT_NE(mesh, nullptr);
        CCollMgr::Add(1, new CCollMgr::NearestCollider(mesh));
    }
    // A route area with a rule number.
    void RuleArea(const QvVector4& min, const QvVector4& max, uint32_t rule) {
        m_blocks.push_back(WriteHitMesh({HitMeshBox(min, max, rule)}));
        Bytes& b = m_blocks.back();
        CZoneCollider* zone = CZoneCollider::Create(b.data(), uint32_t(b.size()));
        ASSERT_NE(zone, nullptr);
        ASSERT_EQ(CZoneMgr::Add(zone), 1);
        m_zones.push_back(zone);
    }
    // Plans from the origin to (0, 0, length) on a side.
    int Plan(CZpRoutePlanner* planner, int32_t side, float length, int32_t offsetFlag = 1,
             float offset = 1.0f) {
        planner->Start(side, offset, 0.0f, offsetFlag, 1);
        planner->AddPoint({0, 0, 0, 1.0f}, 2, 1);
        planner->AddPoint({0, 0, length, 1.0f}, 0, 0);
        return planner->Solve();
    }

    LoggingZp* m_zp = nullptr;
    std::vector<Bytes> m_blocks;
    std::vector<CZoneCollider*> m_zones;
};

TEST_F(RoutePlanner, PointsStandOnTheGroundWithTheDerivedKinds) {
    CZpRoutePlanner planner(m_zp);
    struct Case {
        int32_t mode, kind, derived;
    } cases[] = {{0, 0, 2}, {0, 1, 0}, {0, 2, 1}, {0, 7, 2}, {1, 1, 2}, {2, 2, 2}};
    for (const Case& c : cases) {
        planner.Start(c.mode);
        planner.AddPoint({3.0f, 0, 4.0f, 1.0f}, c.kind, 9);
        ASSERT_EQ(planner.GetInput().count, 1);
        const ZpWaypoint& w = planner.GetInput().items[0];
        EXPECT_EQ(w.kind, c.derived) << "mode " << c.mode << " kind " << c.kind;
        EXPECT_EQ(w.value, 9);
        EXPECT_FLOAT_EQ(w.position.y, kHeight) << "lifted along the ground normal";
    }
}

TEST_F(RoutePlanner, ShapingOffsetsLongPathsTowardTheCoverSide) {
    CZpRoutePlanner planner(m_zp);
    struct Case {
        const char* what;
        int32_t side, offsetFlag;
        float length;
        std::vector<QvVector4> shaped;
    } cases[] = {
        {"side 1: inserted point, last pulled back", 1, 1, 40.0f,
         {{0, kHeight, 0, 1}, {10, kHeight, 10, 1}, {10, kHeight, 30, 1}}},
        {"side 0 mirrors it", 0, 1, 40.0f, {{0, kHeight, 0, 1}, {-10, kHeight, 10, 1}, {-10, kHeight, 30, 1}}},
        {"shorter than twice the side distance", 1, 1, 19.0f, {{0, kHeight, 0, 1}, {0, kHeight, 19, 1}}},
        {"cover side 2: no offset", 2, 1, 40.0f, {{0, kHeight, 0, 1}, {0, kHeight, 40, 1}}},
        {"offset latch clear", 1, 0, 40.0f, {{0, kHeight, 0, 1}, {0, kHeight, 40, 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Plan(&planner, c.side, c.length, c.offsetFlag), 0) << c.what;
        const CZpRoutePoints path = planner.Path();
        ASSERT_EQ(path.count, int32_t(c.shaped.size())) << c.what;
        EXPECT_EQ(path.capacity, 32);
        for (int32_t i = 0; i < path.count; ++i) {
            EXPECT_NEAR(path.points[i].x, c.shaped[i].x, 1e-3f) << c.what << " point " << i;
            EXPECT_NEAR(path.points[i].y, c.shaped[i].y, 1e-3f) << c.what << " point " << i;
            EXPECT_NEAR(path.points[i].z, c.shaped[i].z, 1e-3f) << c.what << " point " << i;
        }
    }
}

TEST_F(RoutePlanner, DetoursGoAroundAWallOnTheCoverSideOrRetryTheOther) {
    Wall(-60.0f, 3.0f);  // short on +x (side 1), long on -x (side 0)
    CZpRoutePlanner planner(m_zp);
    // Side 1 gets round within the lists: each detour 5 out and 1 sideways.
    EXPECT_EQ(Plan(&planner, 1, 40.0f, 0), 0);
    const auto& routed = planner.GetRouted();
    ASSERT_GE(routed.count, 3);
    EXPECT_NEAR(routed.items[1].position.z, 14.0f, 1e-3f) << "5.0 out of the wall";
    EXPECT_NEAR(routed.items[1].position.x, 1.0f, 1e-3f) << "pushed a quarter turn toward side 1";
    EXPECT_NEAR(routed.items[routed.count - 1].position.z, 40.0f, 1e-3f) << "ends at the target";
    for (int32_t i = 1; i + 1 < routed.count; ++i) EXPECT_GT(routed.items[i].position.x, 0.0f);

    // Side 0 runs out of room and is retried on side 1.
    EXPECT_EQ(Plan(&planner, 0, 40.0f, 0), 1);
    EXPECT_GT(planner.GetRouted().items[1].position.x, 0.0f);
    EXPECT_LT(planner.GetRouted().count, CZpRoutePlanner::kListCapacity);

    // Without the retry the failed side is kept, still ending at the target.
    planner.Start(0, 1.0f, 0.0f, 0, 0);
    planner.AddPoint({0, 0, 0, 1.0f}, 2, 1);
    planner.AddPoint({0, 0, 40.0f, 1.0f}, 0, 0);
    EXPECT_EQ(planner.Solve(), 0);
    EXPECT_EQ(planner.GetRouted().count, CZpRoutePlanner::kListCapacity);
    EXPECT_LT(planner.GetRouted().items[1].position.x, 0.0f);
    EXPECT_NEAR(planner.GetRouted().items[CZpRoutePlanner::kListCapacity - 1].position.z, 40.0f, 1e-3f);
}

TEST_F(RoutePlanner, DetoursWithoutSidewaysPush) {
    Wall(-60.0f, 60.0f);
    CZpRoutePlanner planner(m_zp);
    // Cover side 2: the push follows the unturned normal, back along -z.
    Plan(&planner, 2, 40.0f, 0, 1.0f);
    EXPECT_NEAR(planner.GetRouted().items[1].position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(planner.GetRouted().items[1].position.z, 13.0f, 1e-3f);
    // Rules 100 and 101 at the detour point: 5.0 out of the wall, no push.
    for (uint32_t rule : {100u, 101u}) {
        RuleArea({-10, -10, 10, 1}, {10, 10, 18, 1}, rule);
        Plan(&planner, 1, 40.0f, 0, 3.0f);
        EXPECT_NEAR(planner.GetRouted().items[1].position.x, 0.0f, 1e-3f) << rule;
        EXPECT_NEAR(planner.GetRouted().items[1].position.z, 14.0f, 1e-3f) << rule;
        CZoneMgr::Remove(m_zones.back());
        m_zones.back()->OnUnregister();
        m_zones.pop_back();
    }
    // Any other rule keeps the push.
    RuleArea({-10, -10, 10, 1}, {10, 10, 18, 1}, 7);
    Plan(&planner, 1, 40.0f, 0, 3.0f);
    EXPECT_NEAR(planner.GetRouted().items[1].position.x, 3.0f, 1e-3f);
}

TEST_F(RoutePlanner, EmptyInputAndModeOneKeepThePoints) {
    Wall(-60.0f, 60.0f);
    CZpRoutePlanner planner(m_zp);
    planner.Start(0);
    EXPECT_EQ(planner.Solve(), 0);
    EXPECT_EQ(planner.GetRouted().count, 0);
    planner.Start(1);
    planner.AddPoint({0, 0, 0, 1.0f}, 0, 0);
    planner.AddPoint({0, 0, 40.0f, 1.0f}, 0, 0);
    EXPECT_EQ(planner.Solve(), 0);
    EXPECT_EQ(planner.GetRouted().count, 2) << "no routing through the wall";
}

TEST_F(RoutePlanner, RouteStepLooksAheadWithoutPassingTheEndAndSwapsTheCoverSideCopy) {
    TestHidePlace base(1, 0, 1, {0, 0, 100.0f, 1.0f}, {0, 0, 110.0f, 1.0f});  // hide-end: stands on A
    m_zp->Reset({7, 0, 1, 0, 0});
    const QvVector4 end = *m_zp->GetBasePoint();
    ASSERT_NEAR(end.z, 100.0f, 3.0f);  // placed off the base by the route height
    m_zp->SetLocalPosition({0, 0, 0, 1.0f});
    m_zp->Replan();
    // Far from the end: the first sample back within 15.0 of the character.
    EXPECT_GE(m_zp->GetRouteProgress(), m_zp->GetMover()->GetRouteStart());
    EXPECT_LE(m_zp->GetRouteProgress(), 15.0f + 1e-3f);
    EXPECT_NEAR(m_zp->GetRouteLookPoint()->y, 0.0f, 1e-4f) << "at the character's height";
    EXPECT_EQ(m_zp->GetCoverSideCopy(), 1);

    // Near the end: never past it.
    m_zp->SetLocalPosition({end.x, 0, end.z - 5.0f, 1.0f});
    m_zp->Replan();
    EXPECT_FLOAT_EQ(m_zp->GetRouteProgress(), m_zp->GetMover()->GetRouteLength());

    // A wall open only toward side 0: cover side 1 is retried on side 0.
    Wall(-3.0f, 3000.0f);
    m_zp->SetLocalPosition({0, 0, 0, 1.0f});
    m_zp->Replan();
    EXPECT_EQ(m_zp->GetCoverSide(), 1);
    EXPECT_EQ(m_zp->GetCoverSideCopy(), 0);
}

// The look point from where the runner stands on a path planned from the
// origin to the base: the first step back from the end within 15.0 of him
// goes 15.0 less its distance on; near the end it stays at the end; with no
// step's point near but the path's start within 15.0 (he stands off the
// start, away from the path), it goes 15.0 less the start's distance past
// the start, not to the start itself; with no point near at all (a long
// frame carried him wide of the path), it goes to the path point nearest to
// him, not back to the start behind him (he circled it for good).
TEST_F(RoutePlanner, TheLookPointFromWhereTheRunnerStands) {
    TestHidePlace base(1, 0, 1, {0, 0, 100.0f, 1.0f}, {0, 0, 110.0f, 1.0f});
    m_zp->Reset({7, 0, 1, 0, 0});
    m_zp->SetLocalPosition({0, 0, 0, 1.0f});
    m_zp->Replan();
    const CZpMover* mover = m_zp->GetMover();
    const float start = mover->GetRouteStart(), length = mover->GetRouteLength();
    QvVector4 first, end;
    mover->GetRoutePosition(&first, start);
    mover->GetRoutePosition(&end, length);
    ASSERT_GT(length, 60.0f);
    // 30 beside the path's middle, square to it.
    const float middle = (start + length) / 2;
    QvVector4 a, b;
    mover->GetRoutePosition(&a, middle - 1.0f);
    mover->GetRoutePosition(&b, middle + 1.0f);
    const float dx = b.x - a.x, dz = b.z - a.z, d = std::sqrt(dx * dx + dz * dz);
    ASSERT_GT(d, 0.0f);
    const QvVector4 wide{(a.x + b.x) / 2 + 30.0f * dz / d, 0, (a.z + b.z) / 2 - 30.0f * dx / d, 1.0f};
    struct Case {
        const char* where;
        QvVector4 at;
        float low, high;  // the look point's progress
    };
    const Case cases[] = {
        {"at the path's beginning", {0, 0, 0, 1.0f}, start, 15.0f + 1e-3f},
        {"5 short of the end", {end.x, 0, end.z - 5.0f, 1.0f}, length, length},
        {"10 off the start, away from the path", {first.x, 0, first.z - 10.0f, 1.0f}, start + 5.0f - 1e-3f,
         start + 5.0f + 1e-3f},
        {"30 beside the path's middle", wide, middle - 3.0f, middle + 3.0f},
    };
    for (const Case& c : cases) {
        m_zp->SetLocalPosition(c.at);
        m_zp->RouteStep();  // on the path planned from the origin
        EXPECT_GE(m_zp->GetRouteProgress(), c.low) << c.where;
        EXPECT_LE(m_zp->GetRouteProgress(), c.high) << c.where;
    }
}

// Arrival on a path shaped by the side offset (its end w sideways and w
// back from the base point): at the path's end the run has arrived, though
// over 10 from the base point; short of the end it has not.
TEST_F(RoutePlanner, ARunArrivesAtItsShapedPathsEnd) {
    TestHidePlace base(1, 0, 1, {0, 0, 100.0f, 1.0f}, {0, 0, 110.0f, 1.0f});
    m_zp->Reset({7, 0, 1, 0, 0});
    m_zp->SetLocalPosition({0, 0, 0, 1.0f});
    m_zp->SetMoveMode(0);  // side distance w = 10
    m_zp->m_offsetLatch = 1;
    m_zp->Replan();
    QvVector4 end;
    m_zp->GetMover()->GetRoutePosition(&end, m_zp->GetMover()->GetRouteLength());
    const QvVector4 point = *m_zp->GetBasePoint();
    ASSERT_GE(Vec3::DistanceXZ(&end, &point), 10.0f) << "a shaped end";
    struct Case {
        const char* where;
        float back;  // along the path from its end
        bool arrived;
    };
    const Case cases[] = {{"at the shaped end", 0.0f, true}, {"30 short of it", 30.0f, false}};
    for (const Case& c : cases) {
        QvVector4 at;
        m_zp->GetMover()->GetRoutePosition(&at, m_zp->GetMover()->GetRouteLength() - c.back);
        m_zp->SetLocalPosition({at.x, 0, at.z, 1.0f});
        m_zp->RouteStep();
        EXPECT_EQ(m_zp->ArrivalCheck(), c.arrived) << c.where;
    }
}

// The chain up to the base fills the room the start, the look point and the
// base leave: 25 hiding places before the base still make the route, and a
// base further along still has its first 25 hiding places on the way.
TEST_F(RoutePlanner, TheChainToTheBaseTakesUpToTwentyFiveHidingPlaces) {
    std::vector<std::unique_ptr<TestHidePlace>> chain;
    for (int32_t i = 0; i < 28; ++i) {
        const float z = 40.0f * float(i);
        chain.push_back(std::make_unique<TestHidePlace>(1, i, 13, QvVector4{0, 0, z, 1.0f}, QvVector4{-20.0f, 0, z, 1.0f}));
    }
    struct Case {
        int32_t base, points;
    } cases[] = {{24, 26}, {25, 27}, {26, 27}, {27, 27}};
    for (const Case& c : cases) {
        m_zp->Reset({7, c.base, 0, 0, 0});
        m_zp->SetLocalPosition({0, 0, -80.0f, 1.0f});
        m_zp->Replan();
        EXPECT_EQ(m_zp->GetPlanner().GetInput().count, c.points) << "base " << c.base;
    }
}

// A chain that ends before the base (the base is not along it) adds every
// hiding place up to the chain's end, then the base point.
TEST_F(RoutePlanner, AChainEndingBeforeTheBaseAddsItsPlacesUpToItsEnd) {
    std::vector<std::unique_ptr<TestHidePlace>> chain;
    for (int32_t i = 0; i < 5; ++i) {
        const float z = 40.0f * float(i);
        chain.push_back(std::make_unique<TestHidePlace>(1, i, 13, QvVector4{0, 0, z, 1.0f}, QvVector4{-20.0f, 0, z, 1.0f}));
    }
    m_zp->Reset({7, 40, 0, 0, 0});
    ASSERT_EQ(m_zp->GetBaseGimmick(), nullptr);
    m_zp->SetLocalPosition({0, 0, -80.0f, 1.0f});
    m_zp->Replan();
    const auto& input = m_zp->GetPlanner().GetInput();
    ASSERT_EQ(input.count, 7) << "the start, five hiding places, the base point";
    for (int32_t i = 0; i < 5; ++i) EXPECT_NEAR(input.items[i + 1].position.z, 40.0f * float(i), 3.0f) << "place " << i;
}

}  // namespace
