/*
 * Checks the three-component vector functions, with a few for two and four components, using
 * inputs whose results can be worked out by hand. Some functions take a null operand to mean that
 * the output vector is also an input, so the tests load the output with known values first.
 * Aliased operands, sums that need double precision and vectors with no usable length get checks
 * of their own. In several tests a vector is carried from one call to the next, so the order of
 * those checks matters.
 */
#include "graphics/lib/math/qv_vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/graphics/lib/math/qv_math_test_util.h"

namespace {

using qvtest::VecNear;

TEST(QvVector, NullOperandSelectsInPlaceForms) {
    const QvVector a = {1.0f, 2.0f, 3.0f}, b = {10.0f, 20.0f, 30.0f};
    QvVector out = {100.0f, 200.0f, 300.0f};

    qvVecAdd(&out, &a, &b);
    EXPECT_TRUE(VecNear(out, {11.0f, 22.0f, 33.0f}, 0.0f));
    // out still holds 11, 22, 33 from the call above, so x becomes 1 + 11 = 12.
    qvVecAdd(&out, &a, nullptr);  // out = a + out
    EXPECT_TRUE(VecNear(out, {12.0f, 24.0f, 36.0f}, 0.0f));

    qvVecSub(&out, &b, &a);
    EXPECT_TRUE(VecNear(out, {9.0f, 18.0f, 27.0f}, 0.0f));
    qvVecSub(&out, &a, nullptr);  // out = out - a, not a - out
    EXPECT_TRUE(VecNear(out, {8.0f, 16.0f, 24.0f}, 0.0f));

    qvVecScale(&out, 0.5f, &a);
    EXPECT_TRUE(VecNear(out, {0.5f, 1.0f, 1.5f}, 0.0f));
    // With a null source, out is scaled in place: 0.5 * 4 = 2.
    qvVecScale(&out, 4.0f, nullptr);
    EXPECT_TRUE(VecNear(out, {2.0f, 4.0f, 6.0f}, 0.0f));
}

TEST(QvVector, CrossIsRightHandedAndNullBCrossesOutWithA) {
    const QvVector x = {1, 0, 0}, y = {0, 1, 0}, z = {0, 0, 1};
    QvVector out;
    qvVecCross(&out, &x, &y);
    EXPECT_TRUE(VecNear(out, z, 0.0f));
    qvVecCross(&out, &y, &x);
    EXPECT_TRUE(VecNear(out, {0, 0, -1}, 0.0f));

    out = y;
    // out is the left operand; z x y would give -x instead.
    qvVecCross(&out, &z, nullptr);  // out = y x z
    EXPECT_TRUE(VecNear(out, x, 0.0f));

    qvPointCross(&out, &z, &x);
    EXPECT_TRUE(VecNear(out, y, 0.0f));

    // Aliasing the output with an operand still gives a x b.
    QvVector a = {1, 2, 3};
    const QvVector b = {4, 5, 6};
    // Storing x = -3 before a.x is last read would spoil y: 3 * 4 - (-3) * 6 = 30 in place of 6.
    // The components must be computed from the original values.
    qvVecCross(&a, &a, &b);
    EXPECT_TRUE(VecNear(a, {-3, 6, -3}, 0.0f));
}

TEST(QvVector, DotAndDistanceSquaredAccumulateInDouble) {
    // 4096^2 + 1 - 4096^2: a float sum loses the 1.
    const QvVector a = {4096.0f, 1.0f, -4096.0f}, b = {4096.0f, 1.0f, 4096.0f};
    // 2^24 + 1 does not fit the 24-bit significand of a float and rounds to 2^24, which would
    // leave 0 after the subtraction.
    EXPECT_EQ(qvVecDot(&a, &b), 1.0f);

    const QvVector p = {4097.0f, 0.0f, 0.0f}, q = {0.0f, 1.0f, 0.0f};
    // The exact sum is 16785410, which a float can hold. Float arithmetic would round 4097^2 =
    // 16785409 down to 16785408 and then lose the added 1 the same way.
    EXPECT_EQ(qvPointDistanceSq(&p, &q), float(4097.0 * 4097.0 + 1.0));
}

TEST(QvVector, LengthsAndDistances) {
    const QvVector v = {0.0f, 3.0f, 4.0f}, o = {1.0f, 1.0f, 1.0f};
    EXPECT_FLOAT_EQ(qvVecLength(&v), 5.0f);
    EXPECT_FLOAT_EQ(qvVecLength3(&v), 5.0f);
    EXPECT_FLOAT_EQ(qvPointLength(&v), 5.0f);
    EXPECT_FLOAT_EQ(qvPointLengthSq(&v), 25.0f);
    EXPECT_FLOAT_EQ(qvPointDot(&v, &o), 7.0f);
    const QvVector w = {1.0f, 4.0f, 5.0f};  // v + (1, 1, 1)
    EXPECT_FLOAT_EQ(qvPointDistance(&w, &v), std::sqrt(3.0f));
}

TEST(QvVector, NormalizeCopiesZeroAndUnitInputsUnchanged) {
    const struct {
        QvVector in, expected;
    } cases[] =
        {
            {{0, 0, 0}, {0, 0, 0}},           {{1, 0, 0}, {1, 0, 0}},
            {{0, 3, 4}, {0, 0.6f, 0.8f}},     {{0, 0, -2}, {0, 0, -1}},
            {{1e-30f, 0, 0}, {1e-30f, 0, 0}},  // squared length underflows to 0
        };
    for (const auto& c : cases) {
        // Starting from 9s shows that a zero vector is really copied to the output and not
        // skipped.
        QvVector out = {9, 9, 9};
        qvVecNormalize(&out, &c.in);
        EXPECT_TRUE(VecNear(out, c.expected, 1e-6f));

        QvVector self = c.in;
        // Null means normalise the output in place, so this and the two self forms must agree with
        // the copying form.
        qvVecNormalize(&self, nullptr);
        EXPECT_TRUE(VecNear(self, c.expected, 1e-6f));
        self = c.in;
        qvVecNormalizeSelf(&self);
        EXPECT_TRUE(VecNear(self, c.expected, 1e-6f));
        self = c.in;
        qvVecNormalizeSelf3(&self);
        EXPECT_TRUE(VecNear(self, c.expected, 1e-6f));
    }
}

TEST(QvVector, PointNormalizeReportsZeroLength) {
    QvVector out = {9, 9, 9};
    const QvVector zero = {0, 0, 0};
    EXPECT_EQ(qvPointNormalize(&out, &zero), 0);
    EXPECT_TRUE(VecNear(out, zero, 0.0f));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN length compares false under <, > and ==, so the check has to be phrased so that NaN
    // falls on the zero-length side.
    const QvVector bad = {nan, 0, 0};
    out = {9, 9, 9};
    EXPECT_EQ(qvPointNormalize(&out, &bad), 0);
    EXPECT_TRUE(VecNear(out, zero, 0.0f));

    const QvVector v = {0, 3, 4};
    EXPECT_EQ(qvPointNormalize(&out, &v), 1);
    EXPECT_TRUE(VecNear(out, {0, 0.6f, 0.8f}, 1e-6f));
}

TEST(QvVector, LerpAndPointFamily) {
    const QvVector a = {0, 10, -4}, b = {8, 20, 4};
    QvVector out;
    const struct {
        float t;
        QvVector expected;
    } cases[] = {{0.0f, a}, {1.0f, b}, {0.25f, {2, 12.5f, -2}}};
    for (const auto& c : cases) {
        // t = 0.25 gives a + 0.25 * (b - a), so y = 10 + 0.25 * 10 = 12.5.
        qvVecLerp(&out, &a, &b, c.t);
        EXPECT_TRUE(VecNear(out, c.expected, 1e-6f)) << c.t;
    }
    qvPointAdd(&out, &a, &b);
    EXPECT_TRUE(VecNear(out, {8, 30, 0}, 0.0f));
    qvPointDiff(&out, &a, &b);
    EXPECT_TRUE(VecNear(out, {-8, -10, -8}, 0.0f));
    qvPointAddScaled(&out, &a, &b, 0.5f);
    EXPECT_TRUE(VecNear(out, {4, 20, -2}, 0.0f));
    qvPointScale(&out, &b, -1.0f);
    EXPECT_TRUE(VecNear(out, {-8, -20, -4}, 0.0f));
}

TEST(QvVector, OperatorFamilies) {
    const QvVector a = {2, 4, 8}, b = {1, 2, 4};
    EXPECT_TRUE(VecNear(qvVecSum(&a, &b), {3, 6, 12}, 0.0f));
    EXPECT_TRUE(VecNear(qvVecDifference(&a, &b), {1, 2, 4}, 0.0f));
    EXPECT_TRUE(VecNear(qvVecProduct(&a, &b), {2, 8, 32}, 0.0f));
    EXPECT_TRUE(VecNear(qvVecQuotient(&a, &b), {2, 2, 2}, 0.0f));
    EXPECT_TRUE(VecNear(qvVecScaled(&a, 0.5f), {1, 2, 4}, 0.0f));
    EXPECT_TRUE(VecNear(qvVecDivided(&a, 4.0f), {0.5f, 1, 2}, 0.0f));
    EXPECT_TRUE(VecNear(qvVecNegated(&a), {-2, -4, -8}, 0.0f));
    EXPECT_TRUE(VecNear(qvVecSumC(&a, &b), {3, 6, 12}, 0.0f));
    EXPECT_TRUE(VecNear(qvVecDiffC(&a, &b), {1, 2, 4}, 0.0f));
    EXPECT_TRUE(VecNear(qvVecScaledC(&a, 2.0f), {4, 8, 16}, 0.0f));

    // v is changed by each call below and feeds the next, with pairs that undo one another: (2, 4,
    // 8) + b = (3, 6, 12), then - b restores a. Another changing call in between would shift the
    // later expectations.
    QvVector v = a;
    EXPECT_TRUE(VecNear(qvVecAddSelf(&v, &b), {3, 6, 12}, 0.0f));
    EXPECT_TRUE(VecNear(qvVecSubSelf(&v, &b), a, 0.0f));
    EXPECT_TRUE(VecNear(qvVecMulSelf(&v, &b), {2, 8, 32}, 0.0f));
    EXPECT_TRUE(VecNear(qvVecDivSelf(&v, &b), a, 0.0f));
    EXPECT_TRUE(VecNear(qvVecScaleSelf(&v, 3.0f), {6, 12, 24}, 0.0f));
    // From here a small tolerance is allowed, because a scale by 3 and a division by 3 need not
    // cancel exactly.
    EXPECT_TRUE(VecNear(qvVecDivScalarSelf(&v, 3.0f), a, 1e-6f));
    EXPECT_TRUE(VecNear(qvVecAddXYZ(&v, 1, 1, 1), {3, 5, 9}, 1e-6f));
    EXPECT_TRUE(VecNear(qvVecSubXYZ(&v, 1, 1, 1), a, 1e-6f));
    EXPECT_TRUE(VecNear(qvVecMulXYZ(&v, 1, 2, 3), {2, 8, 24}, 1e-6f));
    EXPECT_TRUE(VecNear(qvVecDivXYZ(&v, 1, 2, 3), a, 1e-6f));
    EXPECT_TRUE(VecNear(v, a, 1e-6f));

    EXPECT_EQ(qvVecAddToC(&v, &b), &v);
    EXPECT_TRUE(VecNear(v, {3, 6, 12}, 1e-6f));
    EXPECT_EQ(qvVecSubFromC(&v, &b), &v);
    EXPECT_EQ(qvVecScaleByC(&v, 2.0f), &v);
    EXPECT_TRUE(VecNear(v, {4, 8, 16}, 1e-5f));
}

TEST(QvVector, ScalarDivisionByZeroGivesInfinities) {
    const QvVector a = {1, -1, 0};
    // There is no guard against 0: the reciprocal becomes +infinity, and the sign of a non-zero
    // component decides the sign of its result.
    const QvVector r = qvVecDivided(&a, 0.0f);
    EXPECT_TRUE(std::isinf(r.x) && r.x > 0);
    EXPECT_TRUE(std::isinf(r.y) && r.y < 0);
    EXPECT_TRUE(std::isnan(r.z));  // 0 * inf
}

TEST(QvVector, SetCopyClear) {
    QvVector v;
    qvVecSet(&v, 1, 2, 3);
    QvVector w;
    qvVecCopy(&w, &v);
    EXPECT_TRUE(VecNear(w, {1, 2, 3}, 0.0f));
    qvPointSet(&w, 4, 5, 6);
    qvPointCopy(&v, &w);
    EXPECT_TRUE(VecNear(v, {4, 5, 6}, 0.0f));
    qvVecZero(&v);
    EXPECT_TRUE(VecNear(v, {0, 0, 0}, 0.0f));

    QvVector4 a = {1, 2, 3, 4}, b = {};
    qvVec4Copy(&b, &a);
    EXPECT_EQ(b.w, 4.0f);
    qvVec4Zero(&a);
    EXPECT_EQ(a.x + a.y + a.z + a.w, 0.0f);
    qvVec4ZeroC(&b);
    EXPECT_EQ(b.w, 0.0f);

    float p[3] = {0, 0, 7}, q[2];
    qvVec2Set(p, 1, 2);
    qvVec2Copy(q, p);
    EXPECT_EQ(q[0], 1.0f);
    EXPECT_EQ(q[1], 2.0f);
    EXPECT_EQ(p[2], 7.0f);  // two words only
}

}  // namespace
