// The ship's case thrower, its cases and their targets over the sample ship
// bank: the schedule of throws, the spill counts, the count of targets shot
// towards the mission's clear, the flight's bounds and the lifetimes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/gimmick/ship_case/gim_case.h"
#include "game/gimmick/ship_case/gim_case_box.h"
#include "game/gimmick/ship_case/gim_case_item.h"
#include "tests/game/gimmick/ship_case/ship_fixture.h"

namespace {

// Thrower places the dispenser, MakeCase bypasses its schedule to put a case at a chosen point,
// and the static helpers look at the result through the task tree (Cases, Alive) or the gimmick
// manager's list (Registered).
class CaseTest : public ShipTest {
protected:
    // The matrix mode also picks the schedule of throws: 1 gives schedule 0, any other value
    // schedule 1.
    CGimCase* Thrower(int32_t matrixMode = 1, int32_t hp = 1) {
        return PlaceOne<CGimCase>(Placed("CGimCase", hp, matrixMode));
    }
    static std::vector<CGimCaseBox*> Cases(const CGimCase* thrower) {
        std::vector<CGimCaseBox*> out;
        for (CGimCaseBox* c : Children<CGimCaseBox>(thrower))
            if (c->GetType() == GIM_TYPE_CASE) out.push_back(c);
        return out;
    }
    // A case of the thrower at the point, brought to its flight.
    CGimCaseBox* MakeCase(CGimCase* thrower, const QvVector4& at, float life = CGimCaseBox::kCaseLife) {
        // The case becomes a child of the thrower but is registered by hand, because no throw is
        // involved. The two frames bring it to its flight, so callers can use its collider and
        // angles at once.
        auto* box = new CGimCaseBox(thrower, {474, at.x, at.y, at.z, 1.0f, 1, 1.0f}, life);
        CGimmickMgr::Register(box);
        Frames(2);
        return box;
    }
    // Compares addresses and never reads through g, so it may be asked about a case that has
    // already been deleted.
    static bool Registered(const CGimBase* g) {
        for (int32_t i = 0; i < GimMgrGetCount(); ++i)
            if (GimMgrGetAt(i) == g) return true;
        return false;
    }
    // The address is matched before IsKilled is called, so child may already be gone; parent,
    // however, is read and must still exist. A killed task that is still linked counts as not
    // alive.
    static bool Alive(const MlTask* parent, const MlTask* child) {
        for (const MlTask* t = parent->GetFirstChild(); t != nullptr; t = t->GetNext())
            if (t == child && !t->IsKilled()) return true;
        return false;
    }
};

TEST_F(CaseTest, TheThrowerThrowsAtTheMarksOnceTheMissionRuns) {
    struct Step {
        int32_t arg;
        float remain;
        // A running total, not the throws of this step: it is compared with all the cases under
        // the thrower.
        int thrown;  // cases after the frame
    };
    struct Case {
        const char* what;
        int32_t matrixMode;
        std::vector<Step> steps;
    };
    // A mark counts when the remaining time drops below it between two frames. In schedule 0,
    // going from 21.0 to 19.9 passes the mark at 20 and gives one case, while stopping at exactly
    // 20.0 gives none. From 21.0 to 16.0 two marks are passed, hence two cases in one frame.
    const Case cases[] = {
        {"nothing before the argument reaches 1, even past a mark", 1,
         {{0, 25.0f, 0}, {0, 19.0f, 0}, {0, 18.0f, 0}}},
        {"schedule 0: the mark at 20 passed once", 1,
         {{1, 25.0f, 0}, {1, 21.0f, 0}, {1, 19.9f, 1}, {1, 19.9f, 1}, {1, 17.5f, 1}, {1, 16.9f, 2}}},
        {"a frame whose remaining time did not change throws nothing", 1,
         {{1, 25.0f, 0}, {1, 20.0f, 0}, {1, 20.0f, 0}, {1, 20.0f, 0}}},
        {"schedule 1 (any other matrix mode) starts at 19.5", 0,
         {{1, 25.0f, 0}, {1, 19.6f, 0}, {1, 19.4f, 1}}},
        {"two marks passed in one frame give two cases, and the next mark still counts", 1,
         {{1, 25.0f, 0}, {1, 21.0f, 0}, {1, 16.0f, 2}, {1, 14.0f, 3}}},
        {"every mark passed at once: nine cases, then no more", 1,
         {{1, 25.0f, 0}, {1, 21.0f, 0}, {1, 0.5f, 9}, {1, 0.0f, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The argument and the clock go back before the thrower is placed, so it does not start
        // from the last step of the previous row.
        SetSceneResultArg(0);
        SetRemain(kTimeLimit);
        CGimCase* thrower = Thrower(c.matrixMode);
        ASSERT_NE(thrower, nullptr);
        EXPECT_EQ(thrower->GetSchedule(), c.matrixMode == 1 ? 0 : 1);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // Argument and time are set before the frame, because the thrower judges both while
            // the frame runs.
            SetSceneResultArg(c.steps[i].arg);
            SetRemain(c.steps[i].remain);
            Frame();
            EXPECT_EQ(int(Cases(thrower).size()), c.steps[i].thrown) << "step " << i;
        }
        for (CGimCaseBox* box : Cases(thrower)) {
            EXPECT_EQ(box->GetPosition()->x, thrower->GetPosition()->x);
            EXPECT_TRUE(Registered(box)) << "every case is registered";
        }
        // The manager's list is cleared along with the kill, and one frame is run so that the old
        // thrower and its cases are out of the way before the next row places a new one.
        thrower->Kill();
        GimMgrClear();
        Frame();
    }
}

TEST_F(CaseTest, SpillCountsFollowTheScenesWeights) {
    struct Case {
        int32_t scene;
        int minNone, maxNone;  // breaks out of 1000 that spill nothing
    };
    for (const Case& c : {Case{6, 70, 130}, Case{94, 160, 240}, Case{4, 1000, 1000}, Case{95, 1000, 1000}}) {
        // A fixed seed for each scene makes the 1000 draws repeatable. The bounds leave room
        // around 100 empty breaks for scene 6 and 200 for scene 94; for scenes 4 and 95 every
        // break must be empty.
        qvRandomSeed(uint32_t(c.scene));
        int none = 0, most = 0;
        for (int i = 0; i < 1000; ++i) {
            const int32_t n = GimCaseSpillCount(c.scene);
            none += n == 0;
            most = std::max(most, int(n));
        }
        EXPECT_GE(none, c.minNone) << "scene " << c.scene;
        EXPECT_LE(none, c.maxNone) << "scene " << c.scene;
        EXPECT_LE(most, 3) << "scene " << c.scene;
    }
}

TEST_F(CaseTest, AShotCaseBreaksIntoDebrisAndSpillsTargetsStackedUpwards) {
    CGimCase* thrower = Thrower();
    ASSERT_NE(thrower, nullptr);
    // Cases broken in turn until one spills at least two targets.
    CGimCaseBox* box = nullptr;
    std::vector<CGimCaseItem*> targets;
    // The spill is random, so up to 40 seeds are tried. The seed is set after MakeCase and right
    // before the shot, so that nothing drawn while the case is made shifts the result. The checks
    // after the loop concern the last case only.
    for (uint32_t seed = 1; seed <= 40 && targets.size() < 2; ++seed) {
        box = MakeCase(thrower, {0.0f, 30.0f, 0.0f, 1.0f});
        ASSERT_NE(box->GetHitColl(), nullptr);
        qvRandomSeed(seed);
        Shoot(box->GetHitColl(), 5.0f);
        Frame();
        targets = Children<CGimCaseItem>(box);
        EXPECT_LE(targets.size(), 3u);
    }
    ASSERT_GE(targets.size(), 2u);
    EXPECT_EQ(box->IsVisible(), 0);
    EXPECT_EQ(box->GetState(), 2);
    EXPECT_EQ(box->GetHitColl(), nullptr);
    EXPECT_EQ(Children<TGimDebrisTask>(box).size(), 1u);
    for (size_t i = 1; i < targets.size(); ++i)
        EXPECT_GE(targets[i]->GetPosition()->y, targets[i - 1]->GetPosition()->y);
    for (CGimCaseItem* t : targets) {
        EXPECT_EQ(t->GetType(), GIM_TYPE_CASE_PART);
        EXPECT_EQ(t->GetHp(), 5);
        EXPECT_FALSE(Registered(t)) << "targets are not registered";
    }
    const std::vector<uint32_t>& cues = LastCues();
    EXPECT_NE(std::find(cues.begin(), cues.end(), CGimCaseBox::kCueBreak), cues.end());
    EXPECT_NE(std::find(cues.begin(), cues.end(), CGimCaseBox::kCueSpill), cues.end());
    int flashes = 0;
    for (TGimEffectTask* e : Children<TGimEffectTask>(box)) flashes += e->GetBank() == 466 && e->GetNumber() == 1;
    EXPECT_EQ(flashes, 1);
}

TEST_F(CaseTest, TheTenthTargetShotClearsAndANewThrowerCountsAnew) {
    CGimCase* thrower = Thrower();
    ASSERT_NE(thrower, nullptr);
    EXPECT_EQ(GimCaseGetTargetCount(), 0);
    CGimCaseBox* box = MakeCase(thrower, {0.0f, 30.0f, 0.0f, 1.0f});
    std::vector<CGimCaseItem*> targets;
    // Eleven targets, one more than the clear needs, show that the count goes on to 11 and the
    // cleared result stays. They stand 8 units apart, from y 40 to y 120.
    for (int i = 0; i < 11; ++i)
        targets.push_back(new CGimCaseItem(box, {474, 0.0f, 40.0f + 8.0f * float(i), 0.0f, 1.0f, 1, 1.0f}, 180.0f));
    Frames(3);
    for (int i = 0; i < 11; ++i) {
        ASSERT_NE(targets[size_t(i)]->GetSphere(), nullptr);
        // A shot under the hit lock does not count.
        if (i == 3) {
            // The fourth target is shot twice. Under the lock the count stays at 3 and the sphere
            // remains; ClearHits then drops that hit, so the step to 4 comes from the second shot
            // alone.
            GimMgrSetHitLock(1);
            Shoot(targets[3]->GetSphere(), 1.0f);
            Frame();
            EXPECT_EQ(GimCaseGetTargetCount(), 3);
            EXPECT_NE(targets[3]->GetSphere(), nullptr);
            GimMgrSetHitLock(0);
            CHitMgr::ClearHits();
        }
        Shoot(targets[size_t(i)]->GetSphere(), 1.0f);
        Frame();
        EXPECT_EQ(GimCaseGetTargetCount(), i + 1);
        EXPECT_EQ(targets[size_t(i)]->GetSphere(), nullptr);
        EXPECT_EQ(targets[size_t(i)]->IsVisible(), 0);
        EXPECT_EQ(LastCues(), std::vector<uint32_t>{CGimCaseItem::kCueShot});
        EXPECT_EQ(SceneGetClearCondition(), i >= 9 ? 6 : 0) << "target " << i + 1;
        EXPECT_EQ(SceneGetResult(), i >= 9 ? SCENE_RESULT_CLEARED : SCENE_RESULT_RUNNING) << "target " << i + 1;
    }
    // The count is shared by the whole stage and not kept per case, so placing another thrower is
    // enough to take it from 11 back to 0.
    Place({Placed("CGimCase", 1)});
    EXPECT_EQ(GimCaseGetTargetCount(), 0);
}

TEST_F(CaseTest, SpinAndRollStayInsideTheirShrinkingAmplitudesInTheAir) {
    CGimCase* thrower = Thrower();
    ASSERT_NE(thrower, nullptr);
    // High above the deck: about 300 frames before it lands.
    CGimCaseBox* box = MakeCase(thrower, {0.0f, 3000.0f, 0.0f, 1.0f});
    // Both amplitudes are read before a frame and compared after it, since the frame limits the
    // angle by the old amplitude and then shrinks it. Comparing with the new value could fail by
    // up to one step.
    int32_t spinAmp = box->GetSpinAmp(), rollAmp = box->GetRollAmp();
    bool reached = false;
    for (int i = 0; i < 200 && box->GetBounces() == 0; ++i) {
        Frame();
        EXPECT_LE(std::abs(box->GetRotY()), spinAmp) << "frame " << i;
        EXPECT_LE(std::abs(box->GetRotZ()), rollAmp) << "frame " << i;
        reached = reached || std::abs(box->GetRotY()) == spinAmp;
        // The first flying frame builds the matrix only; then 64 a frame.
        EXPECT_TRUE(box->GetSpinAmp() == spinAmp || box->GetSpinAmp() == std::max(0, spinAmp - 64)) << "frame " << i;
        spinAmp = box->GetSpinAmp();
        rollAmp = box->GetRollAmp();
    }
    EXPECT_TRUE(reached) << "the spin swings out to its bound";
    // The limit is 59136. A spin that began at 65536 gets below it only after more than 100
    // shrinks of 64, so the amplitude must have kept falling through the flight.
    EXPECT_LT(spinAmp, 65536 - 64 * 100);
}

TEST_F(CaseTest, ACaseLandsBouncesAndSettlesAtItsRestAngles) {
    CGimCase* thrower = Thrower();
    ASSERT_NE(thrower, nullptr);
    CGimCaseBox* box = MakeCase(thrower, {0.0f, 30.0f, 0.0f, 1.0f});
    int bounces = 0;
    for (int i = 0; i < 900 && box->GetBounces() < 4; ++i) {
        Frame();
        // Cues are gathered after each frame, because LastCues does not add them up over the
        // flight.
        for (uint32_t cue : LastCues()) bounces += cue == CGimCaseBox::kCueBounce;
    }
    ASSERT_EQ(box->GetBounces(), 4);
    EXPECT_EQ(bounces, 4) << "a knock at each of the first four contacts";
    // The fourth contact does not yet mean rest: the angles get 120 more frames to reach their
    // final values, which are then compared exactly.
    Frames(120);
    EXPECT_EQ(box->GetRotX(), 16384);
    EXPECT_EQ(box->GetRotY(), box->GetRestYaw());
    EXPECT_EQ(box->GetRotZ(), 0);
    // Resting on the deck (y = 0): the lowest corner touches it.
    float lowest = 1e9f;
    // Which corner is lowest depends on how the case came to lie, so the minimum over all the
    // corners is taken.
    for (int32_t i = 0; i < GIM_CASE_CORNERS; ++i) lowest = std::min(lowest, box->GetWorldCorner(i).y);
    EXPECT_NEAR(lowest, 0.0f, 0.05f);
}

TEST_F(CaseTest, WithoutAFloorUnderItACaseDoesNotMove) {
    CGimCase* thrower = Thrower();
    ASSERT_NE(thrower, nullptr);
    CGimCaseBox* box = MakeCase(thrower, {50000.0f, 30.0f, 0.0f, 1.0f});
    const QvVector4 at = *box->GetPosition();
    const int32_t x = box->GetRotX(), y = box->GetRotY(), z = box->GetRotZ();
    const float fall = box->GetFallSpeed();
    // The fall speed is checked along with place and angles: if it grew while the case hung still,
    // the case would drop too fast once it found a floor.
    Frames(30);
    EXPECT_EQ(box->GetPosition()->y, at.y);
    EXPECT_EQ(box->GetPosition()->x, at.x);
    EXPECT_EQ(box->GetRotX(), x);
    EXPECT_EQ(box->GetRotY(), y);
    EXPECT_EQ(box->GetRotZ(), z);
    EXPECT_EQ(box->GetFallSpeed(), fall);
    EXPECT_TRUE(LastCues().empty());
}

TEST_F(CaseTest, CasesAndTargetsLiveTheirLifetimeWhileTheSceneRunsThenFade) {
    CGimCase* thrower = Thrower();
    ASSERT_NE(thrower, nullptr);
    CGimCaseBox* box = MakeCase(thrower, {0.0f, 30.0f, 0.0f, 1.0f});
    auto* target = new CGimCaseItem(box, {474, 0.0f, 40.0f, 0.0f, 1.0f, 1, 1.0f}, 180.0f);
    // Not counted while the argument is below 1.
    SetSceneResultArg(0);
    Frames(50);
    EXPECT_EQ(box->GetLife(), 1200.0f);
    SetSceneResultArg(1);
    int targetGone = -1, caseGone = -1;
    for (int frame = 1; frame <= 1400 && caseGone < 0; ++frame) {
        Frame();
        // Once targetGone is set, Alive is not called again, so the case is no longer read as a
        // parent by the time it goes away itself.
        if (targetGone < 0 && !Alive(box, target)) targetGone = frame;
        if (!Registered(box)) caseGone = frame;
    }
    // The target's first two frames load it; its life counts from the third.
    EXPECT_NEAR(targetGone, 180 + 100, 2);
    // 1200 frames of life and 100 of fading put the end near frame 1300, inside the loop's limit
    // of 1400.
    EXPECT_NEAR(caseGone, 1200 + 100, 1);
}

}  // namespace
