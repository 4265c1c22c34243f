// The hanging boat over the sample ship bank: the swing that shots raise
// and that dies down, the body hanging midway between the rocking hangers
// on a moving deck, the start points and a refused type.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data_bank/data_bank.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/boat/gim_boat.h"
#include "tests/game/gimmick/wooden_box/ship_deck_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

// Puts a running game timer on top of the ship deck and places boats by type. The tests shoot the
// boat's hit collider to raise the swing and set the frame step to control how fast it dies down.
class BoatTest : public ShipDeckTest {
protected:
    void SetUp() override {
        ShipDeckTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the timer would be set up on a fixture that is not ready.
        if (HasFatalFailure() || IsSkipped()) return;
        TGameTimer::Create(m_root);
        GameTimerSetLimit(600.0f);
        GameTimerStart();
    }
    // The type is the second entity parameter. The result is not checked here, so each test
    // asserts that it is not null.
    CGimBoat* Boat(int32_t type) { return PlaceOne<CGimBoat>(Entity("CGimBoat", {10, type}, false)); }
};

TEST_F(BoatTest, HitsRaiseTheSwingWhichDiesDown) {
    CGimBoat* boat = Boat(0);
    ASSERT_NE(boat, nullptr);
    ASSERT_EQ(boat->GetBoatState(), 2);
    EXPECT_EQ(boat->GetSwing(), 0.05f);
    EXPECT_EQ(boat->GetState(), 0);
    // Hits in frames of step 0: nothing dies down between them.
    CFrameTimer::SetPausedStep(0.0f);
    // Each hit adds 0.1 to the resting 0.05: one gives 0.15, eight more 0.95, and the tenth would
    // give 1.05 but is held at 1.0. The state is 2 below the full swing and 1 once it is reached;
    // a further hit changes neither.
    struct Step {
        int hits;
        float swing;
        int32_t state;
    } steps[] = {{1, 0.15f, 2}, {8, 0.95f, 2}, {1, 1.0f, 1}, {1, 1.0f, 1}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.hits; ++i) {
            Shoot(boat->GetHitColl(), 1.0f);
            Frame();
        }
        EXPECT_NEAR(boat->GetSwing(), s.swing, 1e-5f);
        EXPECT_EQ(boat->GetState(), s.state);
    }
    CFrameTimer::SetPausedStep(1.0f);
    // 100 frames at 0.002 take 0.2 off the full swing. From 0.8 the floor of 0.05 is reached after
    // 375 more frames, so the 400 below run past it.
    Frames(100);
    EXPECT_NEAR(boat->GetSwing(), 0.8f, 1e-3f) << "0.002 a frame";
    Frames(400);
    EXPECT_EQ(boat->GetSwing(), 0.05f) << "and no lower";
}

// The rocking hangers and the rolling, shifted deck move the attach points;
// the body stays midway between them and the rope keeps its length.
TEST_F(BoatTest, TheBodyHangsMidwayBetweenTheAttachPoints) {
    for (int32_t type : {0, 3}) {
        SCOPED_TRACE(type);
        CGimBoat* boat = Boat(type);
        ASSERT_NE(boat, nullptr);
        const GimBoatRecord* r = GimBoatRecordOf(type);
        // The rope's length is taken from heights alone, which relies on the record placing each
        // attach point straight below its pivot.
        const float rope = r->pivot[0].y - r->attach[0].y;
        bool rocked = false;
        for (int frame = 0; frame < 40; ++frame) {
            // The deck is moved before the frame so that the boat is worked out on the same deck
            // matrix the checks read. By the last pass it is shifted by 3.9 up and -19.5 along z.
            SetDeck(QvAngle(60 * frame), {0.0f, 0.1f * float(frame), -0.5f * float(frame)});
            Frame();
            QvVector4 attach[2];
            for (int i = 0; i < 2; ++i) {
                // The attach point goes through the hanger's own matrix, while the pivot goes
                // through the deck's, so their distance shows whether the hanger turns about its
                // pivot without stretching.
                qvMtxTransformPoint(&attach[i], &boat->GetHangerMatrix(i), &boat->GetAttachOffset(i));
                QvVector4 pivot;
                qvMtxTransformPoint(&pivot, TBGCtrl::GetMatrix(1), &r->pivot[i]);
                const float dx = attach[i].x - pivot.x, dy = attach[i].y - pivot.y, dz = attach[i].z - pivot.z;
                EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), rope, 1e-3f);
                // One hanger in one frame is enough, because a swinging hanger also passes through
                // positions close to the vertical.
                rocked = rocked || std::fabs(attach[i].x - pivot.x) > 0.5f;
            }
            const QvVector4* at = boat->GetPosition();
            EXPECT_NEAR(at->x, 0.5f * (attach[0].x + attach[1].x), 1e-3f);
            EXPECT_NEAR(at->y, 0.5f * (attach[0].y + attach[1].y), 1e-3f);
            EXPECT_NEAR(at->z, 0.5f * (attach[0].z + attach[1].z), 1e-3f);
            // Compared exactly: the matrix has to carry the position of this same frame, not that
            // of the one before.
            EXPECT_EQ(boat->GetMatrix()->m[12], at->x);
        }
        EXPECT_TRUE(rocked) << "the hangers swing";
        Remove({boat});
    }
}

// A swing of 1.0 rolls the body up to 90 degrees either way within a second.
TEST_F(BoatTest, AFullSwingRollsTheBodyUpToAQuarterTurn) {
    CGimBoat* boat = Boat(3);
    ASSERT_NE(boat, nullptr);
    CFrameTimer::SetPausedStep(0.0f);
    // Nine hits would stop at 0.95; the tenth reaches the cap. The step of 0 keeps the swing from
    // dying down in between.
    for (int i = 0; i < 10; ++i) {
        Shoot(boat->GetHitColl(), 1.0f);
        Frame();
    }
    ASSERT_EQ(boat->GetSwing(), 1.0f);
    int32_t lowest = 0, highest = 0;
    CFrameTimer::SetPausedStep(1.0f);
    for (int i = 0; i < 60; ++i) {
        Frame();
        lowest = std::min(lowest, boat->GetRotZ());
        highest = std::max(highest, boat->GetRotZ());
    }
    // A quarter turn is about 16384 angle units, so the roll stays just short of it. The lower
    // bound of 14000, about 77 degrees, leaves room for the swing falling from 1.0 to about 0.88
    // over the 60 frames.
    EXPECT_LE(highest, 16383);
    EXPECT_GE(lowest, -16383);
    EXPECT_GT(highest, 14000);
    EXPECT_LT(lowest, -14000);
}

TEST_F(BoatTest, StartPointsAndARefusedType) {
    struct Case {
        int32_t type;
        bool made;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Made anew for each type and before the boat is placed, so the message found below
        // belongs to this type and not to an earlier one.
        DebugCapture capture;
        CGimBoat* boat = PlaceOne<CGimBoat>(Entity("CGimBoat", {10, c.type}, false), 0);
        ASSERT_NE(boat, nullptr);
        EXPECT_EQ(boat->GetType(), GIM_TYPE_BOAT);
        if (!c.made) {
            EXPECT_TRUE(capture.Contains("CGimBoat: no boat of type"));
            // A refused boat is still an object, so the caller gets no null pointer; it stays in
            // state 0, unseen and without a collider, even after more frames than an accepted boat
            // needs.
            Frames(3);
            EXPECT_EQ(boat->GetBoatState(), 0);
            EXPECT_EQ(boat->GetHitColl(), nullptr);
            EXPECT_EQ(boat->IsVisible(), 0);
            Remove({boat});
            continue;
        }
        // The start point lies near the midpoint of the attach points.
        const GimBoatRecord* r = GimBoatRecordOf(c.type);
        // Read before the frames below are run, so this is the start point itself. The height may
        // differ by 15 from the midpoint, the other two axes by only 2.
        const QvVector4* at = boat->GetPosition();
        EXPECT_NEAR(at->x, 0.5f * (r->attach[0].x + r->attach[1].x), 2.0f);
        EXPECT_NEAR(at->y, 0.5f * (r->attach[0].y + r->attach[1].y), 15.0f);
        EXPECT_NEAR(at->z, 0.5f * (r->attach[0].z + r->attach[1].z), 2.0f);
        Frames(2);
        EXPECT_EQ(boat->GetBoatState(), 2);
        EXPECT_NE(boat->GetHitColl(), nullptr);
        EXPECT_NE(boat->GetHangerHit(0), nullptr);
        EXPECT_NE(boat->GetHangerHit(1), nullptr);
        EXPECT_EQ(boat->GetWallColl(), nullptr) << "item -1";
        Remove({boat});
    }
}

}  // namespace
