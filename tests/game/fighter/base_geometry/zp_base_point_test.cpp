// Base geometry: the base point and facing yaw from the look record, the
// base flag and unknown bases, the appear point, routes and helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/controller/controller.h"
#include "tests/support/test_hide_place.h"
#include "tests/game/fighter/zp/zp_fixture.h"

namespace {

using namespace ZpFixture;

// Full distance with height, so a point at the right x and z but the wrong y still fails.
float BaseTestDistance(const QvVector4& a, const QvVector4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class ZpBaseGeometry : public ZpTest {
protected:
    void SetUp() override {
        ZpTest::SetUp();
        // A failed assertion or a skip in the parent's SetUp leaves only that function, so without
        // this check the code below would go on with a scene that may not be ready.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(CCharaMgr::Create(m_root), nullptr);  // without a rival its vector is the aim point
    }
    void TearDown() override {
        // The bases go first, while the scene that the parent takes down still exists.
        m_bases.clear();
        ZpTest::TearDown();
    }
    // A base of the hide type in area 1: A at a, B at b.
    void Base(int32_t seq, int32_t type, QvVector4 a, QvVector4 b) {
        m_bases.push_back(std::make_unique<TestHidePlace>(1, seq, type, a, b));
    }
    // Owns the bases. They must outlive the SetBase calls that find them by number.
    std::vector<std::unique_ptr<TestHidePlace>> m_bases;
};

// A is at the origin and B at z = 5, so the circle has radius 5. With the aim at z = -20 the far
// point is z = 5 + 5 = 10, and yaw 0x8000 looks back along -z. With the aim at x = 20 it is x =
// -5, and yaw 0x4000 looks along +x. For set C that same point is moved onto the line through A,
// from z = 5 to z = 0.
TEST_F(ZpBaseGeometry, BasePointByHideType) {
    struct Case {
        const char* what;
        int32_t type;
        QvVector4 aim, point;
        int32_t yaw;
    };
    const QvVector4 a{0, 0, 0, 1}, b{0, 0, 5, 1};
    const Case cases[] = {
        // On A, facing B.
        {"hide end", 1, {30, 0, 30, 1}, {0, 0, 0, 1}, 0},
        // The circle around B through A, away from the aim point.
        {"aim straight behind B", 13, {0, 0, -20, 1}, {0, 0, 10, 1}, 0x8000},
        {"aim beside B", 13, {20, 0, 5, 1}, {-5, 0, 5, 1}, 0x4000},
        // Set C: projected across the base's direction through A; turned aside (set A).
        {"set C", 2, {20, 0, 5, 1}, {-5, 0, 0, 1}, 0x8000},
    };
    int32_t seq = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Base(seq, c.type, a, b);
        // Has to come before SetBase, which works out the base point from the aim point.
        CCharaMgr::SetCharaVector(c.aim);
        LoggingZp* zp = Make();
        zp->GetController()->Update();
        // Takes the number of the base added in this pass and moves on. Bases of earlier passes
        // stay, so two cases must not share a number.
        zp->SetBase(seq++);
        EXPECT_NEAR(zp->GetBasePoint()->x, c.point.x, 1e-3f);
        EXPECT_NEAR(zp->GetBasePoint()->z, c.point.z, 1e-3f);
        EXPECT_EQ(zp->GetFacingYaw(), c.yaw);
        // World and local points agree here because nothing above the character moves it.
        EXPECT_NEAR(BaseTestDistance(*zp->GetBaseWorldPoint(), *zp->GetBasePoint()), 0.0f, 1e-4f);
    }
}

// A refused SetBase must change nothing: number, look record and base point stay together from the
// last base that was accepted.
TEST_F(ZpBaseGeometry, SetBaseNeedsTheBaseFlagAndAKnownBase) {
    Base(1, 13, {0, 0, 0, 1}, {0, 0, 5, 1});
    Base(2, 13, {50, 0, 0, 1}, {50, 0, 5, 1});
    CCharaMgr::SetCharaVector({0, 0, -20, 1});
    LoggingZp* zp = Make();
    zp->SetBase(1);
    const QvVector4 before = *zp->GetBasePoint();
    zp->SetBase(99);  // names no gimmick
    EXPECT_EQ(zp->GetBaseId(), 1);
    EXPECT_EQ(zp->GetLook().a.x, 0.0f);
    // With the flag at 0 even a known base is refused; setting it back to 1 lets the same call
    // through.
    zp->SetBaseFlag(0);
    zp->SetBase(2);
    EXPECT_EQ(zp->GetBaseId(), 1);
    EXPECT_EQ(zp->GetBasePoint()->x, before.x);
    zp->SetBaseFlag(1);
    zp->SetBase(2);
    EXPECT_EQ(zp->GetBaseId(), 2);
    // Base 2 keeps A and B 5 apart, so the new point must lie 5 from its B.
    EXPECT_NEAR(BaseTestDistance(*zp->GetBasePoint(), {50, 0, 5, 1}), 5.0f, 1e-3f);
}

// For a base of set C the character appears 10 to one side of its base point; for the other type
// it appears on the point itself.
TEST_F(ZpBaseGeometry, AppearPoints) {
    const QvVector4 a{0, 0, 0, 1}, b{0, 0, 5, 1};
    CCharaMgr::SetCharaVector({20, 0, 5, 1});
    Base(1, 2, a, b);   // set C
    Base(2, 13, a, b);  // no set: the base point
    LoggingZp* zp = Make();
    zp->SetBase(1);
    QvVector4 side0, side1;
    // Starts at -1, so the 0 checked below must have been written by the call.
    int32_t aim = -1;
    zp->GetAppearPoint(zp->GetLook(), 0, &side0, &aim);
    zp->GetAppearPoint(zp->GetLook(), 1, &side1, &aim);
    EXPECT_EQ(aim, 0);  // no controller
    EXPECT_NEAR(BaseTestDistance(side0, *zp->GetBasePoint()), 10.0f, 1e-3f);
    EXPECT_NEAR(BaseTestDistance(side1, *zp->GetBasePoint()), 10.0f, 1e-3f);
    EXPECT_NEAR(side0.z, zp->GetBasePoint()->z, 1e-3f) << "across the line from B to A";
    // The sides lie at plus and minus 10 in x, so the offsets cancel in the sum: for a base point
    // at x = -5 they are at 5 and -15, and the sum is -10.
    EXPECT_NEAR(side0.x + side1.x, 2.0f * zp->GetBasePoint()->x, 1e-3f) << "the sides mirror";

    zp->SetBase(2);
    QvVector4 plain;
    zp->GetAppearPoint(zp->GetLook(), 0, &plain, &aim);
    EXPECT_NEAR(BaseTestDistance(plain, *zp->GetBasePoint()), 0.0f, 1e-4f);
}

TEST_F(ZpBaseGeometry, LookTargetMovesTheLookAndTheCharacter) {
    Base(1, 13, {0, 0, 0, 1}, {0, 0, 5, 1});
    CCharaMgr::SetCharaVector({0, 0, -20, 1});
    LoggingZp* zp = Make();
    zp->SetBase(1);
    // B moves from (0, 0, 5) to (10, 0, 10). A keeps its offset of -5 in z and goes to (10, 0, 5),
    // so the look direction is unchanged, and the character is put at the target's x.
    zp->SetLookTarget({10, 0, 10, 1});
    EXPECT_EQ(zp->GetLook().b.x, 10.0f);
    EXPECT_EQ(zp->GetLook().a.z, 5.0f) << "A keeps its offset from B";
    EXPECT_EQ(zp->GetLocalPosition()->x, 10.0f);
    EXPECT_EQ(zp->GetCoverSide(), 0);
}

TEST_F(ZpBaseGeometry, RoutePlansAndTheRouteBuilder) {
    Base(1, 13, {0, 0, 0, 1}, {0, 0, 5, 1});
    CCharaMgr::SetCharaVector({0, 0, -20, 1});
    LoggingZp* zp = Make();
    zp->SetBase(1);
    // A reference to the character's own builder and not a copy: the counts checked after
    // RouteAddSmoothed and RouteClear change through it.
    const CZpRouteBuilder& route = zp->PlanRouteToBase(0);
    ASSERT_EQ(route.count, 2);
    EXPECT_EQ(route.finished, 1);
    // The last point of the plan is the base point, so the route ends where SetBase placed the
    // character's base.
    EXPECT_EQ(route.points[1].z, zp->GetBasePoint()->z);
    EXPECT_EQ(route.words[1][0], 2);
    EXPECT_EQ(route.words[1][1], 1);
    zp->RouteAddSmoothed(2.0f);
    ASSERT_EQ(route.count, 3);
    // The argument is the distance from the last point to the added one.
    EXPECT_NEAR(BaseTestDistance(route.points[1], route.points[2]), 2.0f, 1e-4f);
    zp->RouteClear();
    EXPECT_EQ(route.count, 0);
    zp->PlanRouteToAppear(1);
    // Planning a way to the appear point also switches the mover, so a caller need not set the
    // mode.
    EXPECT_EQ(zp->GetMover()->GetPositionMode(), CZpMover::kRouteByMotion);
}

// The hide routes' turn word in degrees becomes an angle as every turn word
// does: truncated, 0 when not finite, at most 16,384 turns either way.
TEST_F(ZpBaseGeometry, TheRoutesTurnWordBecomesABoundedAngle) {
    // A full turn is 65536, so 45 degrees is 65536 / 8 = 8192. The bound of 16,384 turns is 2 to
    // the power 30 and fits a signed 32-bit number. Infinity gives 0 and not the bound, because
    // the check for finite values comes before the limit.
    const struct {
        float degrees;
        int32_t angle;
    } cases[] = {{45.0f, 8192},
                 {-45.0f, -8192},
                 {std::nanf(""), 0},
                 {INFINITY, 0},
                 {1.0e30f, 1073741824},
                 {-1.0e30f, -1073741824}};
    LoggingZp* zp = Make();
    for (const auto& c : cases) {
        EXPECT_EQ(zp->BuildTwoPointRoute({0, 0, 5, 1}, 1.0f, c.degrees, 0).turnAngle, c.angle) << c.degrees;
    }
}

TEST_F(ZpBaseGeometry, SmallHelpers) {
    // The difference is b - a. Mode 2 leaves its sign, mode 1 adds a turn to a negative one, and
    // mode 0 takes a turn off a positive one: 0 - 0x1000 becomes 0xF000 in mode 1. In the last row
    // mode 1 has nothing to correct.
    const struct {
        int32_t a, b, mode, diff;
    } yaws[] = {{0, 0x1000, 2, 0x1000}, {0x1000, 0, 2, -0x1000}, {0x1000, 0, 1, 0x10000 - 0x1000},
                {0, 0x1000, 0, 0x1000 - 0x10000}, {0, 0x1000, 1, 0x1000}};
    for (const auto& y : yaws) EXPECT_EQ(CZp::YawDiff(y.a, y.b, y.mode), y.diff) << y.a << " " << y.b;

    LoggingZp* zp = Make();
    zp->ResetMotionBlend();
    EXPECT_EQ(zp->GetMotionPlayer()->GetLinkCount(), 7);
    zp->ResetGrace();
    EXPECT_EQ(zp->GetRangeDistance(), 1.0f);
    // Compared with the character's own record, so changed data does not break the test.
    EXPECT_EQ(zp->GetMoveGrace(), zp->GetCsdRecord()->fadeFrames);
    zp->SetMotionRequest(5);
    EXPECT_EQ(zp->GetMotionRequest(), 5);
    zp->SetRequestNumbers(20, 21);
    EXPECT_EQ(zp->GetDefaultRequest(), 20);
    EXPECT_EQ(zp->GetDamageRequest(), 21);
    // Losing marks the boss flag and switches hits off at once, with no lose left pending.
    zp->OnBossLose();
    EXPECT_EQ(zp->GetBossFlag(), 1);
    EXPECT_EQ(zp->GetLosePending(), 0);
    EXPECT_EQ(zp->GetHitEnable(), 0);
}

}  // namespace
