// The movement controller on a motion player: routes of one point, turn
// modes 0, 6 and 7, the fixed yaw's side rule past 0x10000, the smoothing
// of the displacement, the route's limits.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/fighter/mover/zp_mover.h"
#include "tests/game/chara/motion/motion_bank_fixture.h"

namespace {

using namespace MotionFixture;

// Runs a movement controller on a real motion player and compares yaw, position and route progress
// after a known number of frames. A test sets a route or a turn target, usually starts a motion
// with Play, and then steps both objects with Frames. The mover works from the player given to
// Init, so the player has to exist before it and stay alive while frames run. The table test
// shares one pair of objects among its cases and resets both before each.
class ZpMoverTest : public Banks {
protected:
    void SetUp() override {
        Banks::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it has to
        // be checked here before a player is made.
        if (IsSkipped() || HasFatalFailure()) return;
        player = MakePlayer();
        mover.Init(player.get());
    }
    void TearDown() override {
        player.reset();
        Banks::TearDown();
    }

public:
    void Play(int32_t motion, float speed = 1.0f) {
        const MotionRequest r = Request(motion);
        player->Play(&r, 0);
        player->SetTrackPlaySpeed(speed, 0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The motion advances first, so the mover works with this frame's movement and not the
            // last one's.
            player->Update();
            mover.Update();
            player->ClearFlag();
        }
    }
    std::unique_ptr<CMotionPlayer> player;
    CZpMover mover;
};

TEST_F(ZpMoverTest, Behaviours) {
    struct Case {
        const char* name;
        std::function<void(ZpMoverTest&)> script;
    } const cases[] = {
        {"a one-point route has progress 1.0 and mode 2 ends at once",
         [](ZpMoverTest& t) {
             const QvVector4 point = {3, 4, 5, 1};
             const CZpRoutePoints route = {1, 1, &point};
             // Start index 1 is already outside a route of one point. The length is 0, so progress
             // is defined as 1.0 and not taken from a division by it.
             t.mover.SetRoute(&route, 1);
             EXPECT_EQ(t.mover.GetRouteLength(), 0.0f);
             EXPECT_EQ(t.mover.GetRouteProgress(), 1.0f);
             t.mover.FollowRouteByMotion();
             EXPECT_EQ(t.mover.IsRouteDone(), 1);
         }},
        {"mode 2 with no root travel stays put",
         [](ZpMoverTest& t) {
             const QvVector4 points[] = {{0, 0, 0, 1}, {0, 0, 10, 1}, {10, 0, 10, 1}};
             const CZpRoutePoints route = {3, 3, points};
             t.mover.SetRoute(&route, 0);
             // In this mode the distance comes from the motion's own travel. A standing motion has
             // none, so the route is neither advanced nor finished.
             t.mover.FollowRouteByMotion();
             t.Play(kStand);
             t.Frames(4);
             EXPECT_EQ(t.mover.GetRouteDistance(), 0.0f);
             EXPECT_EQ(t.mover.GetPosition()->z, 0.0f);
             EXPECT_EQ(t.mover.IsRouteDone(), 0);
         }},
        {"mode 0 overshoots while the motion turns; side 2 is never done",
         [](ZpMoverTest& t) {
             t.Play(kTurnLeft);  // about 819 a frame after the first
             t.mover.TurnTo(0x800);
             t.Frames(3);
             // The first frame adds no turn, so three frames give 2 x 819 = 1638. The fourth
             // brings about 2457, beyond the target of 0x800 = 2048, because the motion's turn is
             // not cut off there.
             EXPECT_NEAR(t.mover.GetYaw(), 2 * 819, 4);
             t.Frames(1);
             EXPECT_GT(t.mover.GetYaw(), 0x800);  // past the target
             EXPECT_EQ(t.mover.IsTurnDone(), 0);
         }},
        {"mode 6 never turns",
         [](ZpMoverTest& t) {
             t.Play(kTurnLeft);
             // Neither the turning motion nor the turn speed of 500 may move the yaw.
             t.mover.TurnToYaw(0x1000, CZpMover::kSideShorter, 6, 500);
             t.Frames(5);
             EXPECT_EQ(t.mover.GetYaw(), 0);
         }},
        {"mode 7 snaps in one frame",
         [](ZpMoverTest& t) {
             t.mover.TurnToYaw(0x1000, CZpMover::kSideShorter, 7, 0);
             t.Frames(1);
             EXPECT_EQ(t.mover.GetYaw(), 0x1000);
         }},
        {"side 1 from 0x1000 toward 0x0F00 turns up through 0x10F00",
         [](ZpMoverTest& t) {
             t.mover.SetAngles(0, 0x1000, 0, 0);
             t.Play(kStand);
             // The short way would be 0x100 down. Side 1 goes up instead, 0xFF00 in all, spread
             // evenly over ten frames: half of it is 0x7F80, which gives 0x8F80 after five. The
             // final yaw stays above 0x10000 and is not wrapped.
             t.mover.TurnToYaw(0x0F00, CZpMover::kSideUp, 4, 0);
             t.Frames(5);
             EXPECT_NEAR(t.mover.GetYaw(), 0x8F80, 2);
             EXPECT_EQ(t.mover.IsTurnDone(), 0);
             t.Frames(5);
             EXPECT_EQ(t.mover.GetYaw(), 0x10F00);
             EXPECT_EQ(t.mover.IsTurnDone(), 1);
         }},
        {"mode 1 turns at the turn speed from the yaw taken modulo 0x10000",
         [](ZpMoverTest& t) {
             t.Play(kStand);
             t.mover.TurnToYaw(-0x300, CZpMover::kSideShorter, 1, 0x100);
             t.Frames(1);
             EXPECT_EQ(t.mover.GetYaw(), -0x100);
             t.Frames(1);
             // The yaw is wrapped at the start of a step, not at its end: -0x100 becomes 0xFF00,
             // and another 0x100 down gives 0xFE00.
             EXPECT_EQ(t.mover.GetYaw(), 0xFE00);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without these resets, a yaw, turn or motion left by one case would change the next.
        player->Reset();
        mover.Reset();
        c.script(*this);
    }
}

TEST_F(ZpMoverTest, DisplacementIsSmoothedUntilWithinOneHundredthThenTakenExactly) {
    Play(kWalk, 0.5f);  // 0.5 a frame along z
    // The step starts from 0 and takes 0.42 of the gap to 0.5, which is 0.21.
    Frames(1);
    EXPECT_NEAR(mover.GetPosition()->z, 0.42f * 0.5f, 1e-6f);
    Frames(1);
    // The last 0.21 plus 0.42 x 0.29 less 0.01 x 0.21 along the same direction.
    EXPECT_NEAR(mover.GetPosition()->z, 0.21f + (0.21f + 0.42f * 0.29f - 0.01f * 0.21f), 1e-5f);
    Frames(12);
    const float before = mover.GetPosition()->z;
    Frames(1);
    // An exact comparison on purpose: a step that was still being smoothed would only come close
    // to 0.5.
    EXPECT_EQ(mover.GetPosition()->z - before, 0.5f);
    EXPECT_EQ(mover.GetPosition()->x, 0.0f);
}

TEST_F(ZpMoverTest, RoutesKeepToThePathAndTheirPoints) {
    std::vector<QvVector4> points;
    for (int i = 0; i < 40; ++i) points.push_back({float(i), 5.0f, 0.0f, 1.0f});
    const CZpRoutePoints route = {40, 40, points.data()};
    mover.SetRoute(&route, 1);
    EXPECT_EQ(mover.GetPath()->GetCount(), CPath::kMaxPoints);
    // The path keeps the first 32 of the 40 points, and 32 points one unit apart span 31.
    EXPECT_FLOAT_EQ(mover.GetRouteLength(), 31.0f);
    EXPECT_FLOAT_EQ(mover.GetRouteStart(), 1.0f);
    EXPECT_EQ(mover.GetPath()->GetPoint(1)->position.y, 0.0f);  // flattened
    // Index 35 exists in the 40 points given but not in the 32 kept, so the start falls back to 0.
    mover.SetRoute(&route, 35);  // outside the points taken
    EXPECT_EQ(mover.GetRouteStart(), 0.0f);
    mover.SetRouteDistance(40.0f);
    // A distance of 40 is beyond the length of 31, yet progress stops at 1.0 and the remainder at
    // 0 instead of going negative.
    EXPECT_EQ(mover.GetRouteProgress(), 1.0f);
    EXPECT_EQ(mover.GetRouteRemaining(), 0.0f);
}

}  // namespace
