/*
 * Checks the vector helpers of Vec3 on small inputs whose answers can be worked out by hand, many
 * of them 3-4-5 triangles. The tests share no state: they build vectors with Vec4, call a helper
 * that writes through its first pointer or returns a number, and compare x, y and z through
 * ExpectXYZ. The fourth component is checked apart, where a helper has to copy it or leave it
 * alone. Much of the weight lies on the edges: zero lengths, zero steps, NaN parameters and
 * distances exactly at a limit.
 */
#include "game/collision/vector/game_vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Points take the default w of 1; directions such as up pass 0.
QvVector4 Vec4(float x, float y, float z, float w = 1.0f) { return {x, y, z, w}; }

// Leaves w out. A tolerance of 0, as the lob test passes, demands exact values.
void ExpectXYZ(const QvVector4& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST(GameVector, Measures) {
    const QvVector4 a = Vec4(1, 9, 1), b = Vec4(4, -3, 5);
    // The points differ by 3 in x and 4 in z. The difference of 12 in y would make the distance 13
    // if it were counted.
    EXPECT_FLOAT_EQ(Vec3::DistanceXZ(&a, &b), 5.0f);
    const QvVector4 c = Vec4(3, 7, -4);
    EXPECT_FLOAT_EQ(Vec3::LengthXZ(&c), 5.0f);
    struct Case {
        QvVector4 v;
        int axis;
    } cases[] = {
        {Vec4(1, 1, 1), 0}, {Vec4(1, 2, 2), 1}, {Vec4(1, 1, 2), 2}, {Vec4(-3, 2, 2), 0}, {Vec4(0, 0, -1), 2}};
    // Components compare by size without sign, so -3 beats 2, and a tie goes to the earlier axis:
    // (1, 2, 2) gives 1.
    for (const Case& k : cases) EXPECT_EQ(Vec3::MaxAxis(&k.v), k.axis);
    QvVector4 d = Vec4(-1, 2, -3, -4);
    Vec3::Abs(&d);
    ExpectXYZ(d, 1, 2, 3);
    EXPECT_EQ(d.w, -4.0f);
}

TEST(GameVector, Constructions) {
    QvVector4 out;
    const QvVector4 a = Vec4(0, 0, 0), b = Vec4(0, 0, 4);
    Vec3::Lerp(&out, &a, &b, 0.25f);
    ExpectXYZ(out, 0, 0, 1);
    // 0x4000 is a quarter of the full turn 0x10000, which points the vector of length 2 along +x.
    Vec3::FromYaw(&out, 0x4000, 2.0f);
    ExpectXYZ(out, 2, 0, 0);
    const QvVector4 tiny = Vec4(0.005f, 0, 0, 7);
    Vec3::SetLength(&out, &tiny, 10.0f);
    EXPECT_EQ(out.x, 0.005f);  // too short to scale: unchanged
    EXPECT_EQ(out.w, 7.0f);
    Vec3::DirectionScaled(&out, &a, &b, 10.0f);
    ExpectXYZ(out, 0, 0, 10);
    // Goes on past b by the given distance: b is at z = 4, and 3 more gives 7.
    Vec3::Extend(&out, &a, &b, 3.0f);
    ExpectXYZ(out, 0, 0, 7);
    const QvVector4 v = Vec4(3, 4, 5), up = Vec4(0, 1, 0, 0);
    QvVector4 along, across;
    // The part along up is (v . up) * up = 4 in y, and the other part is the rest, so the two add
    // up to v.
    Vec3::SplitAlong(&along, &across, &v, &up);
    ExpectXYZ(along, 0, 4, 0);
    ExpectXYZ(across, 3, 0, 5);
    const QvVector4 p = Vec4(1, 5, 1), q = Vec4(0, 2, 0);
    // The amount is (p - q) . up = 5 - 2 = 3, which takes v.y from 4 to 1.
    Vec3::PlaneCorrect(&out, &v, &p, &q, &up);  // removes 3 along y
    ExpectXYZ(out, 3, 1, 5);
    const QvVector4 towards = Vec4(10, 0, 0), point = Vec4(4, 6, 0);
    // The point falls on the x axis at 4, and the last argument moves it 1 further along the line,
    // to 5.
    Vec3::ProjectOnLine(&out, &a, &towards, &point, 1.0f);
    ExpectXYZ(out, 5, 0, 0);
}

TEST(GameVector, CatmullRomEndsAndOutsideRange) {
    const QvVector4 p0 = Vec4(0, 0, 0, 10), p1 = Vec4(1, 0, 0, 11), p2 = Vec4(2, 1, 0, 12),
                    p3 = Vec4(3, 1, 0, 13);
    struct Case {
        float t;
        const QvVector4* expected;
    } cases[] = {{0.0f, &p1}, {1.0f, &p2}, {-0.5f, &p1}, {NAN, &p1}, {1.5f, &p2}};
    for (const Case& c : cases) {
        QvVector4 out;
        Vec3::CatmullRom(&out, &p0, &p1, &p2, &p3, c.t);
        ExpectXYZ(out, c.expected->x, c.expected->y, c.expected->z);
        // The w copy is checked just for parameters outside 0 to 1. NaN needs its own test because
        // it fails both comparisons.
        if (c.t < 0.0f || c.t > 1.0f || std::isnan(c.t)) {
            EXPECT_EQ(out.w, c.expected->w);
        }
    }
    QvVector4 mid;
    // At the middle the weights are -1/16, 9/16, 9/16, -1/16: x = 27/16 - 3/16 = 1.5 and y = 9/16
    // - 1/16 = 0.5.
    Vec3::CatmullRom(&mid, &p0, &p1, &p2, &p3, 0.5f);
    ExpectXYZ(mid, 1.5f, 0.5f, 0.0f);
}

TEST(GameVector, MoveTowards) {
    struct Case {
        QvVector4 p;
        float step;
        QvVector4 expected;
    } cases[] = {
        {Vec4(0, 0, 0), 5.0f, Vec4(0, 3, 4)},  // exactly one step away: lands on it
        {Vec4(0, 0, 0), 2.5f, Vec4(0, 1.5f, 2)},
        {Vec4(0, 0, 0), -2.5f, Vec4(0, 1.5f, 2)},  // a negative step moves by its size
        {Vec4(0, 3, 4), 0.0f, Vec4(0, 3, 4)},      // already there with step 0: no 0/0
        {Vec4(0, 0, 0), 0.0f, Vec4(0, 0, 0)},      // step 0 elsewhere: stays
    };
    // Lies exactly 5 from the origin, so step 2.5 covers half the way and lands on (0, 1.5, 2).
    const QvVector4 target = Vec4(0, 3, 4, 9);
    for (const Case& c : cases) {
        QvVector4 p = c.p;
        Vec3::MoveTowards(&p, &target, c.step);
        ExpectXYZ(p, c.expected.x, c.expected.y, c.expected.z);
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    }
    // Half a unit from the origin with a step of 1: the move stops at the origin and does not
    // overshoot to -0.5.
    QvVector4 p = Vec4(0, 0, 0.5f);
    Vec3::MoveTowardsOrigin(&p, 1.0f);
    ExpectXYZ(p, 0, 0, 0);
    EXPECT_EQ(p.w, 1.0f);
}

TEST(GameVector, PullBackAndSteer) {
    QvVector4 out;
    const QvVector4 p = Vec4(10, 0, 0), ref = Vec4(0, 0, 0), dir = Vec4(1, 0, 0, 0);
    // The point lies 10 along the direction from the reference. A limit of 6 pulls it back to 6,
    // while 12 is beyond it and changes nothing.
    Vec3::PullBack(&out, &p, 6.0f, &ref, &dir);
    ExpectXYZ(out, 6, 0, 0);
    Vec3::PullBack(&out, &p, 12.0f, &ref, &dir);
    ExpectXYZ(out, 10, 0, 0);

    const QvVector4 anchor = Vec4(0, 0, 0), current = Vec4(0, 0, -2);
    const QvVector4 atMinimum = Vec4(0, 0, 3);
    // The distance 3 equals the minimum 3 and still answers 1, so the limit itself is included.
    EXPECT_EQ(Vec3::Steer(&out, &current, &anchor, &atMinimum, 1.0f, 1.0f, 3.0f), 1);
    ExpectXYZ(out, 0, 0, 3);  // max(3 - 2, 3)
    const QvVector4 far = Vec4(0, 0, 10);
    EXPECT_EQ(Vec3::Steer(&out, &current, &anchor, &far, 0.5f, 1.0f, 1.0f), 1);
    ExpectXYZ(out, 0, 0, 3);  // 10 * 0.5 - 2
    const QvVector4 near = Vec4(0, 0, 2, 5);
    // Distance 2 is below the minimum 3, so the answer is 0 and the output takes the w of the
    // given point.
    EXPECT_EQ(Vec3::Steer(&out, &current, &anchor, &near, 1.0f, 1.0f, 3.0f), 0);
    EXPECT_EQ(out.w, 5.0f);
}

TEST(GameVector, MidpointOrSide) {
    QvVector4 out;
    const QvVector4 p = Vec4(1, 0, 1), q = Vec4(3, 0, 5), nearQ = Vec4(1, 0, 1.05f);
    Vec3::MidpointOrSide(&out, 1, 4.0f, &p, &q);
    ExpectXYZ(out, 2, 0, 3);
    for (int k : {0, 1, 3}) {
        Vec3::MidpointOrSide(&out, k, 4.0f, &p, &p);  // p = q: the zero direction stays zero
        ExpectXYZ(out, 1, 0, 1);
    }
    // The points are 0.05 apart, too close for a midpoint, so the result is p moved 4 to the side:
    // x = 1 + 4 = 5.
    Vec3::MidpointOrSide(&out, 1, 4.0f, &p, &nearQ);  // +z turned a quarter about y: +x
    ExpectXYZ(out, 5, 0, 1, 1e-4f);
}

TEST(GameVector, LobVelocity) {
    QvVector4 out;
    const QvVector4 from = Vec4(0, 0, 0), to = Vec4(30, 7, 40);
    Vec3::LobVelocity(&out, &from, &to, 10.0f);
    // The distance is the root of 2549, about 50.49, so the flight lasts about 5.05 steps. The
    // height difference of 7 enters through this time and is not added to the upward speed.
    const float t = std::sqrt(30.0f * 30.0f + 49.0f + 40.0f * 40.0f) / 10.0f;
    ExpectXYZ(out, 30.0f / t, 0.013611111f * t, 40.0f / t);
    // No distance means a flight time of 0, and speed 0 below would make it infinite; both must
    // give a zero velocity instead of a division by zero.
    Vec3::LobVelocity(&out, &from, &from, 10.0f);
    ExpectXYZ(out, 0, 0, 0, 0.0f);
    Vec3::LobVelocity(&out, &from, &to, 0.0f);
    ExpectXYZ(out, 0, 0, 0, 0.0f);
}

}  // namespace
