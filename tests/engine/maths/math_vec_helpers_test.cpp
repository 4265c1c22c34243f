// Angles between vectors, distances and 2-D segment crossings.
#include "engine/maths/math_vec_helpers.h"

#include <gtest/gtest.h>

namespace {

// Runs the vector helpers over small tables of points whose answers can be worked out by hand.
// Points are four-component, but the angle and the distance use x, y and z, and the crossing is
// decided in x and y with z carried along.
TEST(MathVecHelpers, AngleInDegrees) {
    struct Case {
        QvVector4 a, b;
        float degrees;
    } cases[] = {
        {{1, 2, 3, 1}, {1, 2, 3, 1}, 0.0f},
        {{1, 2, 3, 1}, {2, 4, 6, 0}, 0.0f},  // w is not part of the vector
        {{1, 0, 0, 1}, {0, 0, 5, 1}, 90.0f},
        {{1, 1, 0, 1}, {-1, -1, 0, 1}, 180.0f},
        {{1, 0, 0, 1}, {1, 1, 0, 1}, 45.0f},
    };
    // Equal, scaled and opposite vectors have cosine 1 or -1, where a quotient rounded just past
    // the end would turn an arc cosine into NaN.
    for (const Case& c : cases) EXPECT_NEAR(MathVecAngleDeg(&c.a, &c.b), c.degrees, 0.01f);
}

TEST(MathVecHelpers, Distance) {
    const QvVector4 a{1, 2, 3, 1};
    const QvVector4 b{4, 6, 3, 7};
    // The difference is (3, 4, 0), length 5; counting w as well would give about 7.8.
    EXPECT_FLOAT_EQ(MathVecDistance(&a, &b), 5.0f);
}

TEST(MathVecHelpers, SegmentsCrossOnlyStrictly) {
    struct Case {
        const char* what;
        QvVector4 p1, p2, p3, p4;
        int crosses;
    } cases[] = {
        {"cross", {0, 0, 0, 1}, {4, 4, 8, 1}, {0, 4, 0, 1}, {4, 0, 0, 1}, 1},
        {"touch at an end point", {0, 0, 0, 1}, {4, 4, 0, 1}, {4, 4, 0, 1}, {8, 0, 0, 1}, 0},
        {"end on the other segment", {0, 0, 0, 1}, {4, 0, 0, 1}, {2, 0, 0, 1}, {2, 3, 0, 1}, 0},
        {"parallel", {0, 0, 0, 1}, {4, 0, 0, 1}, {0, 1, 0, 1}, {4, 1, 0, 1}, 0},
        {"lines cross beyond the segments", {0, 0, 0, 1}, {1, 1, 0, 1}, {0, 4, 0, 1}, {4, 0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        // The -1 fill shows that a refused crossing leaves the output alone. In the last case the
        // infinite lines do meet at (2, 2), but at twice the length of the first segment.
        QvVector4 out{-1, -1, -1, -1};
        EXPECT_EQ(MathSegmentCross2D(&out, &c.p1, &c.p2, &c.p3, &c.p4), c.crosses) << c.what;
        if (c.crosses) {
            EXPECT_FLOAT_EQ(out.x, 2.0f);
            EXPECT_FLOAT_EQ(out.y, 2.0f);
            EXPECT_FLOAT_EQ(out.z, 4.0f);  // half way along p1-p2
        } else {
            EXPECT_EQ(out.x, -1.0f) << c.what;
        }
    }
}

}  // namespace
