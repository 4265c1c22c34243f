// The warehouse crane placed from a writer-made file over the sample
// warehouse bank: the rope and beam simulation's bounds over 600 frames, the
// trolley's pattern and its pause, the riders' frames, the beam-end contact
// with its HUD hint, and shots that never break it.
#include "game/gimmick/crane/gim_crane.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/data_bank/data_bank.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/body/body_collider.h"
#include "game/stage/scene/scene_table.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tests/game/gimmick/crane/player_fighter.h"

namespace {

// Steps the crane's simulation frame by frame and reads back its nodes, links, matrices and sound
// cues. The trolley's anchor carries node 0, the rope runs down to the hook at node 8, the beam's
// corners are nodes 10 to 13, and node 14 swings from node 9 as the pendulum. Set-up has to load
// the crane's bank and set the scene argument before a test places the crane. Cues are counted
// after each frame of interest, while body contact is tested by running the task phases by hand.
class CraneTest : public CoverTest {
protected:
    void SetUp() override {
        CoverTest::SetUp();
        // A fatal failure or skip in the base set-up returns from that function alone, so without
        // this check the bank would be loaded on a half-built fixture.
        if (HasFatalFailure() || IsSkipped()) return;
        DataBank_AddRef(CGimCrane::kBank);
        ASSERT_GT(LoadFrames(CGimCrane::kBank, 5000), 0);
        // With argument 0 the trolley stops moving along x, as a later test shows, so the tests
        // begin with 1.
        SetSceneResultArg(1);
    }
    static GimEntityDesc CraneEntity(int32_t drawSwitch) {
        GimEntityDesc e = Entity("CGimCrane", {}, false);
        // Replaces whatever parameter Entity left with the crane's own block, which carries the
        // draw switch.
        e.parameter = GimWriteCraneParam(drawSwitch);
        return e;
    }
    CGimCrane* Crane(int32_t drawSwitch = 1) {
        return PlaceOne<CGimCrane>(CraneEntity(drawSwitch), 0);
    }
    // Distance in the ground plane, with height left out because the post is treated as upright: 3
    // away in x and 4 in z gives 5 at whatever y.
    static float PostDistance(const QvVector4& p) {
        return std::sqrt((p.x - CGimCrane::kPostX) * (p.x - CGimCrane::kPostX) +
                         (p.z - CGimCrane::kPostZ) * (p.z - CGimCrane::kPostZ));
    }
    static int Count(const std::vector<uint32_t>& cues, uint32_t cue) {
        int n = 0;
        for (uint32_t c : cues) n += c == cue;
        return n;
    }
};

TEST_F(CraneTest, BuiltFromItsTablesAndLoaded) {
    CGimCrane* crane = Crane();
    ASSERT_NE(crane, nullptr);
    EXPECT_EQ(crane->GetType(), GIM_TYPE_CRANE);
    EXPECT_EQ(GimMgrFindByType(GIM_TYPE_CRANE), crane);
    // Stops the test here if the count differs, because the checks below index links up to 21.
    ASSERT_EQ(crane->GetLinkCount(), CGimCrane::kLinks);
    // Rest lengths are the start distances: rope links 1.8, the beam's long
    // edge 65, the pendulum 10.
    EXPECT_NEAR(crane->GetLink(1).rest, 1.8f, 1e-4f);
    EXPECT_NEAR(crane->GetLink(13).rest, 65.0f, 1e-4f);
    EXPECT_EQ(crane->GetLink(21).a, 9);
    EXPECT_EQ(crane->GetLink(21).b, 14);
    EXPECT_NEAR(crane->GetLink(21).rest, 10.0f, 1e-4f);
    EXPECT_EQ(crane->GetLink(21).restCopy, crane->GetLink(21).rest);
    for (int32_t i = 0; i < CGimCrane::kParts; ++i)
        EXPECT_NE(crane->GetPartObject(i), nullptr) << "part " << i;
    EXPECT_EQ(crane->GetContactDamage(), 70.0f);
    EXPECT_TRUE(crane->IsMovingLeft()) << "riders are not targetable from the start";
}

TEST_F(CraneTest, SimulationKeepsItsBoundsOver600Frames) {
    CGimCrane* crane = Crane();
    ASSERT_NE(crane, nullptr);
    // The minima start far too high and the maximum at zero, so the first frames replace them with
    // real values.
    float minCornerY = 1e9f, maxRopeX = 0.0f, minPost = 1e9f;
    for (int f = 0; f < 600; ++f) {
        Frame();
        const QvVector4& top = crane->GetNode(0).pos;
        // Compared exactly: the top node is pinned to the anchor and does not lag or stretch away
        // from it.
        ASSERT_EQ(top.x, crane->GetAnchor().x) << "frame " << f;
        ASSERT_EQ(top.y, crane->GetAnchor().y);
        ASSERT_EQ(top.z, crane->GetAnchor().z);
        EXPECT_EQ(top.y, CGimCrane::kAnchorY);
        for (int32_t i = 10; i <= 13; ++i) {
            const QvVector4& p = crane->GetNode(i).pos;
            minCornerY = std::min(minCornerY, p.y);
            // Corners within 0.3 of the post's axis are not counted, so the radius bound below
            // covers those farther out.
            if (PostDistance(p) > 0.3f) minPost = std::min(minPost, PostDistance(p));
        }
        for (int32_t i = 2; i <= 8; ++i)
            maxRopeX = std::max(maxRopeX, std::fabs(crane->GetNode(i).pos.x));
    }
    EXPECT_GE(minCornerY, CGimCrane::kFloorY);
    EXPECT_LE(maxRopeX, CGimCrane::kRopeClamp);
    EXPECT_GE(minPost, CGimCrane::kPostRadius - 1e-3f);
    // The trolley reached the track at z -60 and shuttles along x.
    EXPECT_EQ(crane->GetPhase(), 1);
    // The wide tolerance accepts z from -70 to -50.
    EXPECT_NEAR(crane->GetAnchor().z, -60.0f, 10.0f);
    // The beam hangs below the hook, level within its length.
    const QvVector4& hook = crane->GetNode(8).pos;
    EXPECT_LT(crane->GetNode(9).pos.y, hook.y);
}

TEST_F(CraneTest, TrolleyShuttlesWithEndPausesAndCues) {
    CGimCrane* crane = Crane();
    ASSERT_NE(crane, nullptr);
    bool reachedLeft = false;
    int lefts = 0, rights = 0, pausedFrames = 0;
    float lastX = crane->GetAnchor().x;
    for (int f = 0; f < 900; ++f) {
        // Taken before the frame so that a change of direction can be recognised. The frame of a
        // turn is left out of the monotonic checks below.
        const bool wasLeft = crane->IsMovingLeft();
        Frame();
        const float x = crane->GetAnchor().x;
        lefts += Count(LastCues(), CGimCrane::kCueLeftEnd);
        rights += Count(LastCues(), CGimCrane::kCueRightEnd);
        if (!reachedLeft) {
            if (!crane->IsMovingLeft()) {
                reachedLeft = true;
                // The turn and its cue must fall in the same frame, with x already beyond -20, the
                // nearer of the two possible left limits.
                EXPECT_LT(x, -20.0f) << "the first turn is at the left end";
                EXPECT_EQ(Count(LastCues(), CGimCrane::kCueLeftEnd), 1);
            } else {
                EXPECT_TRUE(crane->IsMovingLeft()) << "frame " << f;
            }
        } else if (crane->GetPhase() == 1 && wasLeft == crane->IsMovingLeft()) {
            // Moving right never goes left and the other way round.
            if (crane->IsMovingLeft())
                EXPECT_LE(x, lastX) << "frame " << f;
            else
                EXPECT_GE(x, lastX) << "frame " << f;
            // An unchanged x passes both direction checks above and is counted here as a paused
            // frame.
            pausedFrames += x == lastX;
        }
        lastX = x;
    }
    ASSERT_TRUE(reachedLeft);
    EXPECT_GE(lefts, 2);
    EXPECT_GE(rights, 2);
    // At least two stops at each end make four, so 4 * 30 = 120 still frames are the minimum.
    EXPECT_GE(pausedFrames, 4 * 30) << "30 frames at each end";
    EXPECT_TRUE(crane->GetLeftLimit() == -20.0f || crane->GetLeftLimit() == -32.0f);
}

TEST_F(CraneTest, WithArgumentZeroTheTrolleyHoldsButTheBeamSwings) {
    CGimCrane* crane = Crane();
    ASSERT_NE(crane, nullptr);
    // Short enough that the trolley is still approaching the track in z, which the z check at the
    // end relies on.
    Frames(30);
    SetSceneResultArg(0);
    // One frame passes under the new argument before the reference values are taken, so they
    // belong to the held trolley.
    Frame();
    const float x = crane->GetAnchor().x, z = crane->GetAnchor().z;
    const int32_t counter = crane->GetFrameCounter();
    float moved = 0.0f;
    QvVector4 last = crane->GetNode(14).pos;
    for (int f = 0; f < 60; ++f) {
        Frame();
        EXPECT_EQ(crane->GetAnchor().x, x);
        EXPECT_EQ(crane->GetFrameCounter(), counter);
        const QvVector4& p = crane->GetNode(14).pos;
        // Sums absolute steps, so swinging back does not cancel out: +2 then -2 counts as 4.
        moved += std::fabs(p.x - last.x) + std::fabs(p.z - last.z);
        last = p;
    }
    EXPECT_LT(crane->GetAnchor().z, z) << "the approach in z goes on";
    EXPECT_GT(moved, 1.0f) << "the beam swings on";
}

TEST_F(CraneTest, RiderFramesFollowTheBeamAndThePendulum) {
    CGimCrane* crane = Crane();
    ASSERT_NE(crane, nullptr);
    Frames(200);
    const QvMatrix& beam = crane->GetPartMatrix(CGimCrane::kBeamPart);
    const QvMatrix& r1 = crane->GetRiderMatrix(0);
    const QvMatrix& r2 = crane->GetRiderMatrix(1);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(r1.m[i], beam.m[i], 1e-4f) << i;
    const QvVector4& p = crane->GetNode(14).pos;
    // Elements 12 to 14 are the translation. This frame must sit exactly on the pendulum node,
    // while the first rider's matrix matches the beam's in all 16 elements within a tolerance.
    EXPECT_EQ(r2.m[12], p.x);
    EXPECT_EQ(r2.m[13], p.y);
    EXPECT_EQ(r2.m[14], p.z);
    // The beam part sits 4.0717297 below the beam frame's centre, along its
    // own Y axis, which points at the hook.
    const QvVector4& a = crane->GetNode(10).pos;
    const QvVector4& b = crane->GetNode(13).pos;
    const float cx = (a.x + b.x) * 0.5f, cy = (a.y + b.y) * 0.5f, cz = (a.z + b.z) * 0.5f;
    const float d =
        std::sqrt((beam.m[12] - cx) * (beam.m[12] - cx) + (beam.m[13] - cy) * (beam.m[13] - cy) +
                  (beam.m[14] - cz) * (beam.m[14] - cz));
    EXPECT_NEAR(d, 4.0717297f, 1e-3f);
    // The distance has no sign and would also pass for a part above the centre, so the height is
    // checked separately.
    EXPECT_LT(beam.m[13], cy);
}

TEST_F(CraneTest, ShotsGiveTheHitCueAndNeverBreakIt) {
    CGimCrane* crane = Crane();
    ASSERT_NE(crane, nullptr);
    ASSERT_NE(crane->GetGunHit(), nullptr);
    for (int i = 0; i < 5; ++i) {
        // Five shots of 500 add up to 2500 damage, yet no break is requested and the manager still
        // finds the crane.
        Shoot(crane->GetGunHit(), 500.0f);
        Frame();
        EXPECT_EQ(Count(LastCues(), CGimCrane::kCueHit), 1) << "shot " << i;
    }
    Frame();
    EXPECT_EQ(Count(LastCues(), CGimCrane::kCueHit), 0) << "no shot, no cue";
    EXPECT_EQ(crane->IsBreakRequested(), 0);
    EXPECT_EQ(GimMgrFindByType(GIM_TYPE_CRANE), crane);
}

TEST_F(CraneTest, BeamEndContactHandsTheRecordAndShowsTheHintOnce) {
    PlayerFighter player;
    ASSERT_EQ(CCharaMgr::GetPlayerChara(0), player.Get());
    CGimCrane* crane = Crane();
    ASSERT_NE(crane, nullptr);
    Frame();
    // A body of the characters' group at the beam's -x end (the end tested
    // last, so its record stands).
    const QvVector4 end = crane->GetProbe(1);
    CBodySphere* body = CBodySphere::Create(2.0f, &end, 1);
    ASSERT_TRUE(CBodyMgr::Add(body));
    float power = 0.0f;
    int32_t kind = 0;
    // Nothing while player 0's fighter is in action state 1 or 2 (the
    // beam's own contact test leaves a record without an attacker).
    for (int32_t state : {1, 2}) {
        player->action = state;
        // Runs the prepare phase alone, so the contact record can be read before the rest of the
        // frame and the body update.
        m_system.RunPrepare();
        // Cleared so that a kind read for the previous state cannot be mistaken for this one's.
        kind = 0;
        body->GetHitKind(&kind);
        EXPECT_NE(kind, 6) << state;
        EXPECT_EQ(crane->IsHintShown(), 0);
    }
    player->action = 0;
    m_system.RunPrepare();
    EXPECT_TRUE(body->IsHit());
    EXPECT_TRUE(body->GetHitPower(&power));
    EXPECT_TRUE(body->GetHitKind(&kind));
    EXPECT_EQ(power, 70.0f);
    EXPECT_EQ(kind, 6);
    EXPECT_EQ(crane->IsHintShown(), 1);
    EXPECT_EQ(crane->GetHintTimer(), 0.0f);
    // Completes the frame whose prepare phase was run by hand, before whole frames follow.
    m_system.RunMain();
    m_system.RunDraw();
    m_system.RunFinish();
    CBodyMgr::Update();
    // Touching again does not start the hint again.
    for (int f = 0; f < 10; ++f) {
        // Keeps the body on the swinging end so that contact goes on. A restarted hint would put
        // the timer back to 0 instead of letting it pass 9.
        body->SetPosition(&crane->GetProbe(1));
        Frame();
    }
    EXPECT_GT(crane->GetHintTimer(), 9.0f);
    CBodyMgr::Remove(body);
    body->OnUnregister();
}

}  // namespace
