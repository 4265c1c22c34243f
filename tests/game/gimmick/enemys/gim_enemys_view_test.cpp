// The enemy crowd's presentation: the warning markers' blinking, the look
// point (unsmoothed first, the fallback beside player 0 and the glide there),
// the result point at set-up and the members' seen mark with its narrower aim.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/gimmick/enemys/crowd_fixture.h"

namespace {

using EnemysViewTest = CrowdTest;

QvVector4 Look() {
    float v[4] = {};
    SceneGetLookPos(v);
    return {v[0], v[1], v[2], v[3]};
}
QvVector4 Target() {
    float v[4] = {};
    SceneGetTargetPos(v);
    return {v[0], v[1], v[2], v[3]};
}

TEST_F(EnemysViewTest, WarningMarkersBlinkFarThenNearAndNoneUnarmed) {
    CGimEnemys* crowd = Crowd();
    ASSERT_NE(crowd, nullptr);
    SetSceneResultArg(0);
    struct Case {
        float delay, timer;
        int32_t even, odd;  // the look on an even and an odd frame
    };
    const Case cases[] = {
        {-1.0f, 0.0f, -1, -1},     // not armed
        {200.0f, 100.0f, -1, -1},  // 100 left
        {200.0f, 110.0f, -1, -1},  // 90 left
        {200.0f, 111.0f, 0, 1},    // 89 left: base / far
        {200.0f, 150.0f, 0, 1},    // 50 left: still far
        {200.0f, 151.0f, 0, 2},    // 49 left: base / near
        {200.0f, 205.0f, 0, 2},    // overdue
    };
    SCrowdMember& m = crowd->MemberForTest(Active(crowd)[0]);
    for (const Case& c : cases) {
        for (int parity = 0; parity < 2; ++parity) {
            if (crowd->GetFrameCounter() % 2 != parity) Frame();
            m.shotDelay = c.delay;
            m.shotTimer = c.timer;
            EXPECT_EQ(crowd->MarkerLookOf(m), parity == 0 ? c.even : c.odd) << c.delay << " " << c.timer;
        }
    }
    ASSERT_NE(crowd->GetMarker(0), nullptr);
    EXPECT_NE(crowd->GetMarker(1), crowd->GetMarker(2));
}

TEST_F(EnemysViewTest, TheLookPointIsFirstUnsmoothedThenGlidesToTheFallbackBesidePlayerZero) {
    GimEntityDesc e;
    e.className = "CGimEnemys";
    e.parameter = GimWriteParameterWords({1});
    CGimEnemys* crowd = PlaceOne<CGimEnemys>(e, 0);
    ASSERT_NE(crowd, nullptr);
    const QvVector4 result = Target();
    EXPECT_EQ(result.x, -1000.0f);
    EXPECT_EQ(result.y, 18.0f);
    EXPECT_EQ(result.z, 0.0f);
    Frames(3);  // loaded, started, first play frame
    ASSERT_EQ(crowd->GetSquadState(), 2);
    // The nearest member inside 50 in Z of player 0, at height 10, unsmoothed.
    const QvVector4 first = Look();
    EXPECT_EQ(first.y, 10.0f);
    EXPECT_GT(first.z, -50.0f);
    EXPECT_LT(first.z, 50.0f);
    EXPECT_EQ(Target().x, first.x);
    EXPECT_EQ(Target().z, first.z);
    bool isMember = false;
    for (int32_t i : Active(crowd)) {
        const QvVector4 b = BodyOf(crowd->GetMember(i));
        isMember = isMember || (b.x == first.x && b.z == first.z);
    }
    EXPECT_TRUE(isMember);
    // Nobody within the window: 50 beside player 0, gliding at 10 % a frame.
    m_player->SetLocalPosition({60.0f, 0.0f, 1000.0f, 1.0f});
    QvVector4 glide = Target();
    for (int f = 0; f < 5; ++f) {
        Frame();
        const QvVector4 look = Look();
        EXPECT_EQ(look.x, 10.0f);
        EXPECT_EQ(look.y, 10.0f);
        EXPECT_EQ(look.z, 1000.0f);
        glide = {glide.x * 0.9f + 10.0f * 0.1f, glide.y * 0.9f + 10.0f * 0.1f, glide.z * 0.9f + 1000.0f * 0.1f, 1.0f};
        EXPECT_NEAR(Target().x, glide.x, 1e-3f);
        EXPECT_NEAR(Target().y, glide.y, 1e-3f);
        EXPECT_NEAR(Target().z, glide.z, 1e-2f);
        EXPECT_EQ(crowd->GetSmoothedLook().z, Target().z);
    }
}

TEST_F(EnemysViewTest, ADrawnMemberStaysSeenAndAimsNarrower) {
    struct Case {
        int32_t countSwitch;
        int32_t seen;
        float maxSpread;  // half the widest spread per axis
    };
    for (const Case& c : {Case{1, 1, 2.5f}, Case{0, 0, 10.0f}}) {
        SCOPED_TRACE(c.countSwitch);
        CGimEnemys* crowd = Crowd(c.countSwitch);
        ASSERT_NE(crowd, nullptr);
        Frames(3);
        const int32_t who = Active(crowd)[0];
        for (int32_t i : Active(crowd)) EXPECT_EQ(crowd->GetMember(i).seen, c.seen) << i;
        float widest = 0.0f;
        for (int shot = 0; shot < 20; ++shot) {
            SCrowdMember& m = crowd->MemberForTest(who);
            m.memberState = 16;
            m.shotDelay = 10.0f;
            m.shotTimer = 11.0f;
            Frame();
            ASSERT_EQ(crowd->GetShotRequest(), 1);
            EXPECT_EQ(m.seen, c.seen);
            // The nearest aim part of player 0.
            float best = 1e9f;
            QvVector4 offset{};
            for (int32_t part : {2, 12, 11}) {
                QvMatrix pm;
                m_player->GetPartMatrix(&pm, part);
                const QvVector4 d{crowd->GetShotTo().x - pm.m[12], crowd->GetShotTo().y - pm.m[13],
                                  crowd->GetShotTo().z - pm.m[14], 0.0f};
                const float len = std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z);
                if (len < best) {
                    best = len;
                    offset = d;
                }
            }
            EXPECT_LE(std::fabs(offset.x), c.maxSpread);
            EXPECT_LE(std::fabs(offset.y), c.maxSpread);
            EXPECT_LE(std::fabs(offset.z), c.maxSpread);
            widest = std::max({widest, std::fabs(offset.x), std::fabs(offset.z)});
        }
        EXPECT_GT(widest, c.maxSpread / 2.0f) << "the spread is used";
        crowd->RequestBreak();
        Frame();
    }
}

}  // namespace
