// The enemy crowd's state table: turning to player 0 or to the target, the
// walk that ends near the target, the shot prepared on entering a firing
// state and the firing entry replaced by the second when no shot is due.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/model/hy_model.h"
#include "tests/game/gimmick/enemys/crowd_fixture.h"

namespace {

// The angle of the point seen from the frame (0 straight ahead).
int32_t AngleTo(const QvMatrix& frame, const QvVector4& point) {
    QvMatrix inverse;
    qvMtxInverse(&inverse, &frame);
    QvVector4 local;
    qvMtxTransformPoint(&local, &inverse, &point);
    return qvAtan2(local.x, local.z);
}

class EnemysStatesTest : public CrowdTest {
protected:
    // The first member standing at the point facing +z with a motion that
    // does not move its root (item 32, aiming standing; 30 is a walk and 31
    // the advance on the player), in the state.
    SCrowdMember& Stand(CGimEnemys* crowd, int32_t state, const QvVector4& at) {
        SCrowdMember& m = crowd->MemberForTest(Active(crowd)[0]);
        qvMtxTranslateXYZ(&m.root, &kQvMtxIdentity, at.x, 0.0f, at.z);
        m.base = m.root;
        m.memberState = state;
        m.motion = CrowdMotion(32);
        m.frame = 0.0f;
        m.shotDelay = -1.0f;
        m.shotTimer = 0.0f;
        return m;
    }
};

TEST_F(EnemysStatesTest, TurningFlagsTurnATenthOfTheWayEachFrame) {
    CGimEnemys* crowd = Crowd();
    ASSERT_NE(crowd, nullptr);
    SetSceneResultArg(0);  // no transitions: only the turn acts
    const QvVector4 player{60.0f, 0.0f, 0.0f, 1.0f};
    struct Case {
        const char* what;
        int32_t state;
        bool toPlayer, toTarget;
    };
    const Case cases[] = {
        {"flag 1: towards player 0", 20, true, false},
        {"flag 2: towards the target", 3, false, true},
        {"no flag: no turn", 21, false, false},
        {"flags 8 and 2: towards the target while walking", 7, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCrowdMember& m = Stand(crowd, c.state, {-40.0f, 0.0f, 0.0f, 1.0f});
        m.target = {-40.0f, 0.0f, -80.0f, 1.0f};  // straight behind
        const QvVector4 point = c.toTarget ? m.target : player;
        const int32_t before = AngleTo(m.root, point);
        Frame();
        const int32_t after = AngleTo(m.root, point);
        if (!c.toPlayer && !c.toTarget) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_NEAR(double(after), double(before) * 0.9, 4.0) << before;
        std::vector<int32_t> angles{after};
        for (int i = 0; i < 10; ++i) {
            Frame();
            angles.push_back(AngleTo(m.root, point));
        }
        EXPECT_NEAR(double(angles.back()), double(before) * std::pow(0.9, 11.0), 40.0);
    }
}

TEST_F(EnemysStatesTest, AWalkEndsWithinTwentyOfTheTargetOrPastIt) {
    CGimEnemys* crowd = Crowd();
    ASSERT_NE(crowd, nullptr);
    struct Case {
        const char* what;
        QvVector4 target;
        bool ends;
    };
    const Case cases[] = {
        {"19 away: ended", {-40.0f, 0.0f, 19.0f, 1.0f}, true},
        {"30 ahead: walking on", {-40.0f, 0.0f, 30.0f, 1.0f}, false},
        {"25 lower in X: ended", {-65.0f, 0.0f, 0.0f, 1.0f}, true},
        {"25 higher in X: walking on", {-15.0f, 0.0f, 0.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCrowdMember& m = Stand(crowd, 7, {-40.0f, 0.0f, 0.0f, 1.0f});
        m.target = c.target;
        m.frame = 100.0f;  // past the motion's end: only the walk test counts
        Frame();
        EXPECT_EQ(m.memberState, c.ends ? 20 : 7);
        EXPECT_EQ(m.motion == CrowdMotion(30) && m.frame < 1.5f, c.ends) << "the next entry starts at frame 0";
    }
}

TEST_F(EnemysStatesTest, ADueShotTakesTheFirstEntryAndPreparesTheShot) {
    CGimEnemys* crowd = Crowd();
    ASSERT_NE(crowd, nullptr);
    for (int32_t state : {16, 17, 18, 21, 23}) {
        SCOPED_TRACE(state);
        SCrowdMember& m = Stand(crowd, state, {-40.0f, 0.0f, 0.0f, 1.0f});
        m.shotDelay = 10.0f;
        m.shotTimer = 11.0f;
        if (state == 16) m.motion = CrowdMotion(32);  // already aiming
        const int tracers = Tracers(crowd);
        Frame();
        const SCrowdEntry& first = kCrowdStates[state].entries[0];
        EXPECT_EQ(m.memberState, first.next);
        EXPECT_EQ(m.motion, CrowdMotion(first.motion));
        EXPECT_TRUE(kCrowdStates[m.memberState].flags & CROWD_FIRING);
        ASSERT_EQ(crowd->GetShotRequest(), 1);
        EXPECT_NEAR(crowd->GetShotTo().x, 60.0f, 15.0f) << "aimed at player 0";
        Frame();  // fired in the next Prepare, the firing state no longer aims
        EXPECT_EQ(crowd->GetShotRequest(), 0);
        EXPECT_EQ(Tracers(crowd), tracers + 1);
        EXPECT_EQ(std::count(LastCues().begin(), LastCues().end(), CGimEnemys::kCueShot), 1);
        EXPECT_EQ(m.shotDelay, -1.0f);
    }
}

TEST_F(EnemysStatesTest, AnEndedMotionNeverPicksAFiringEntry) {
    CGimEnemys* crowd = Crowd();
    ASSERT_NE(crowd, nullptr);
    struct Case {
        int32_t state;
        std::vector<int32_t> allowed;
    };
    // 16: 29 -> 13 is replaced by 31 -> 16; 22: 30 -> 21, 20 -> 20 (no firing entry).
    const Case cases[] = {{16, {16, 19}}, {17, {17}}, {18, {18}}, {20, {20, 21, 23}}, {24, {23, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        std::vector<int32_t> seen;
        for (int trial = 0; trial < 20; ++trial) {
            SCrowdMember& m = Stand(crowd, c.state, {-40.0f, 0.0f, 0.0f, 1.0f});
            m.frame = 100.0f;
            Frame();
            seen.push_back(m.memberState);
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), m.memberState), c.allowed.end())
                << m.memberState;
        }
        for (int32_t allowed : c.allowed)
            EXPECT_NE(std::find(seen.begin(), seen.end(), allowed), seen.end()) << "never chose " << allowed;
    }
}

TEST_F(EnemysStatesTest, AimingFromStateSixteenSlowsToTheAimMotionEightyFramesBefore) {
    CGimEnemys* crowd = Crowd();
    ASSERT_NE(crowd, nullptr);
    SCrowdMember& m = Stand(crowd, 16, {-40.0f, 0.0f, 0.0f, 1.0f});
    m.motion = CrowdMotion(31);
    m.shotDelay = 200.0f;
    m.shotTimer = 119.0f;  // 81 left
    Frame();
    EXPECT_EQ(m.motion, CrowdMotion(31));
    Frame();  // 80 left: not yet below
    EXPECT_EQ(m.motion, CrowdMotion(31));
    Frame();
    EXPECT_EQ(m.motion, CrowdMotion(32));
    EXPECT_EQ(m.speed, 0.5f);
    EXPECT_EQ(m.memberState, 16);
    const float frame = m.frame;
    Frame();
    EXPECT_FLOAT_EQ(m.frame, frame + 0.5f);
}

}  // namespace
