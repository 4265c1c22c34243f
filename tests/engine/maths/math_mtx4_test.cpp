// The engine's 4x4 helpers: inverse against the product, the refused
// singular inverse, aliased products, the projection and view builders and
// the unit cross product's fallback.
#include "engine/maths/math_mtx4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// Checks the matrix helpers against results worked out separately: products compared with the
// identity, a plain triple loop, or points whose image is known. Matrices are column-major, so the
// element at row r and column c is m[4 * c + r]. Product puts a result in a fresh matrix, which
// gives the tests an unaliased reference for the calls that write over their own operands. The
// random matrices come from fixed seeds, so a failure can be repeated.
QvMatrix Product(const QvMatrix& a, const QvMatrix& b) {
    QvMatrix out;
    MathMtxMul(&out, &a, &b);
    return out;
}

void ExpectNear(const QvMatrix& a, const QvMatrix& b, float tolerance) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

// Identity plus random entries in [-0.3, 0.3]: diagonally dominant, so well
// conditioned, and full 4x4 (a projection-like bottom row included).
QvMatrix RandomMatrix(std::mt19937* random) {
    std::uniform_real_distribution<float> entry(-0.3f, 0.3f);
    QvMatrix m = kQvMtxIdentity;
    for (float& v : m.m) v += entry(*random);
    return m;
}

TEST(MathMtx4, InverseTimesMatrixIsIdentity) {
    std::mt19937 random(27);
    for (int n = 0; n < 200; ++n) {
        const QvMatrix m = RandomMatrix(&random);
        QvMatrix inverse;
        ASSERT_EQ(MathMtxInverse4(&inverse, &m), 1);
        ExpectNear(Product(inverse, m), kQvMtxIdentity, 1e-5f);
        ExpectNear(Product(m, inverse), kQvMtxIdentity, 1e-5f);
    }
}

TEST(MathMtx4, InverseInPlace) {
    std::mt19937 random(5);
    // m stays as an untouched copy, because the call overwrites the matrix it reads and the
    // product below still needs the original.
    const QvMatrix m = RandomMatrix(&random);
    QvMatrix inverse = m;
    ASSERT_EQ(MathMtxInverse4(&inverse, &inverse), 1);
    ExpectNear(Product(inverse, m), kQvMtxIdentity, 1e-5f);
}

TEST(MathMtx4, SingularOrNotFiniteInverseIsRefusedAndLeavesTheOutput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QvMatrix zero{};
    QvMatrix twoEqualColumns = kQvMtxIdentity;
    twoEqualColumns.m[4] = 1.0f;
    twoEqualColumns.m[5] = 0.0f;  // column 1 = column 0
    QvMatrix withNan = kQvMtxIdentity;
    withNan.m[6] = nan;
    QvMatrix withInf = kQvMtxIdentity;
    withInf.m[10] = inf;
    QvMatrix tiny = kQvMtxIdentity;  // determinant 1e-40: its reciprocal overflows
    // 1e-40 still fits in a float as a subnormal, so comparing the determinant with zero would not
    // catch this matrix; its reciprocal 1e40 is past the float maximum of about 3.4e38.
    tiny.m[0] = tiny.m[5] = tiny.m[10] = tiny.m[15] = 1e-10f;
    for (const QvMatrix& m : {zero, twoEqualColumns, withNan, withInf, tiny}) {
        QvMatrix out;
        // The fill value 7 shows a partial write: a refused call must leave all 16 elements as
        // they were.
        for (float& v : out.m) v = 7.0f;
        EXPECT_EQ(MathMtxInverse4(&out, &m), 0);
        for (float v : out.m) EXPECT_EQ(v, 7.0f);
    }
}

TEST(MathMtx4, ProductIsColumnMajorAndTakesAliasedOperands) {
    std::mt19937 random(11);
    const QvMatrix a = RandomMatrix(&random);
    const QvMatrix b = RandomMatrix(&random);
    // Column j of a x b is a applied to column j of b.
    const QvMatrix ab = Product(a, b);
    for (int j = 0; j < 4; ++j) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            // k walks along row r of a and down column j of b. For j = 1, r = 0 the sum is a.m[0]
            // * b.m[4] + a.m[4] * b.m[5] + a.m[8] * b.m[6] + a.m[12] * b.m[7].
            for (int k = 0; k < 4; ++k) sum += a.m[4 * k + r] * b.m[4 * j + k];
            EXPECT_FLOAT_EQ(ab.m[4 * j + r], sum);
        }
    }
    QvMatrix outIsA = a;
    // With a tolerance of 0 the aliased result must equal the unaliased one exactly; storing
    // elements while the operands are still being read would break this.
    MathMtxMul(&outIsA, &outIsA, &b);
    ExpectNear(outIsA, ab, 0.0f);
    QvMatrix outIsB = b;
    MathMtxMul(&outIsB, &a, &outIsB);
    ExpectNear(outIsB, ab, 0.0f);
    QvMatrix square = a;
    MathMtxMul(&square, &square, &square);
    ExpectNear(square, Product(a, a), 0.0f);
}

TEST(MathMtx4, PerspectiveMapsNearAndFarToTheDepthEnds) {
    QvMatrix p;
    MathMtxPerspective(&p, 16384, 2.0f, 1.0f, 100.0f);  // 90 degrees
    // Angles count 65536 to the full turn. The cotangent of half of 90 degrees is 1, and the x
    // scale is that divided by the aspect 2, so 0.5.
    EXPECT_NEAR(p.m[5], 1.0f, 1e-4f);
    EXPECT_NEAR(p.m[0], 0.5f, 1e-4f);
    for (const auto& [z, depth] : {std::pair{-1.0f, -1.0f}, std::pair{-100.0f, 1.0f}}) {
        QvVector4 out;
        const QvVector4 point{0.0f, 0.0f, z, 1.0f};
        MathTransformPointDivide(&out, &p, &point);
        EXPECT_NEAR(out.z, depth, 1e-5f);
    }
}

TEST(MathMtx4, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ) {
    const QvVector eye{1.0f, 2.0f, 3.0f};
    const QvVector direction{0.0f, 0.0f, 5.0f};
    const QvVector up{0.0f, 1.0f, 0.0f};
    QvMatrix view;
    // The third argument is a direction, not a target, and need not have unit length: the point 4
    // units ahead of the eye lands at z = -4 although the direction is 5 long.
    MathMtxLookAt(&view, &eye, &direction, &up);
    QvVector4 out;
    const QvVector4 ahead{1.0f, 2.0f, 7.0f, 1.0f};
    MathTransformPointDivide(&out, &view, &ahead);
    EXPECT_NEAR(out.x, 0.0f, 1e-6f);
    EXPECT_NEAR(out.y, 0.0f, 1e-6f);
    EXPECT_NEAR(out.z, -4.0f, 1e-6f);
    const QvVector4 above{1.0f, 3.0f, 3.0f, 1.0f};
    MathTransformPointDivide(&out, &view, &above);
    EXPECT_NEAR(out.y, 1.0f, 1e-6f);
}

TEST(MathMtx4, UnitCrossFallsBackToAPerpendicularForParallelVectors) {
    const QvVector b{0.0f, -2.0f, 0.0f};
    // The parallel and the zero vector both give a zero cross product, which cannot be normalised;
    // the last vector takes the ordinary path.
    for (const QvVector& a : {QvVector{0.0f, 3.0f, 0.0f}, QvVector{0.0f, 0.0f, 0.0f}, QvVector{1.0f, 0.0f, 0.0f}}) {
        QvVector out;
        MathVecUnitCross(&out, &a, &b);
        EXPECT_NEAR(std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z), 1.0f, 1e-6f);
        EXPECT_NEAR(out.x * b.x + out.y * b.y + out.z * b.z, 0.0f, 1e-6f);
    }
}

TEST(MathMtx4, NearlyEqualUsesTheLargerOfRelativeAndAbsoluteTolerance) {
    struct Case {
        float a, b;
        int expected;
    } cases[] = {
        {0.0f, 0.0009f, 1}, {0.0f, 0.0011f, 0}, {1000.0f, 1000.9f, 1},
        {1000.0f, 1001.1f, 0}, {-5.0f, -5.0f, 1}, {-1000.0f, -1000.9f, 1},
    };
    // Near 0 the limit is the absolute 0.001; near 1000 it grows to about 1, so a difference of
    // 0.9 passes and 1.1 does not.
    for (const Case& c : cases) EXPECT_EQ(MathNearlyEqual(c.a, c.b, 0.001f), c.expected) << c.a << " " << c.b;
    const QvVector4 p{1.0f, 2.0f, 3.0f, 1.0f};
    const QvVector4 q{1.0f, 2.0f, 3.01f, 9.0f};
    EXPECT_EQ(MathVec3NearlyEqual(&p, &p, 0.001f), 1);
    EXPECT_EQ(MathVec3NearlyEqual(&p, &q, 0.001f), 0);
}

}  // namespace

namespace {

TEST(MathMtx4, SmallDeterminants) {
    EXPECT_FLOAT_EQ(MathDet2(3, 1, 4, 2), 2.0f);  // 3 * 2 - 4 * 1
    // Expanded along the first three values: 2 * (3 * 2 - 2 * 1) - 0 + 1 * (1 * 1 - 3 * 1) = 8 - 2
    // = 6.
    EXPECT_FLOAT_EQ(MathDet3(2, 0, 1, 1, 3, 2, 1, 1, 2), 6.0f);
    EXPECT_FLOAT_EQ(MathDet3(1, 2, 3, 4, 5, 6, 7, 8, 9), 0.0f);
    EXPECT_FLOAT_EQ(MathDet3(0, 1, 0, 1, 0, 0, 0, 0, 1), -1.0f);  // two rows swapped
}

}  // namespace
