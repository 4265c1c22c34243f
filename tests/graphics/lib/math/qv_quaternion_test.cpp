/*
 * Tests quaternion products, arithmetic, log and exp, and several interpolations, with components
 * stored as x, y, z, w. Inputs are mostly built from an axis and an angle, and results are
 * compared with hand-computed numbers, matrix products or double-precision references. The product
 * exists in two operand orders, so the function chosen decides which turn acts first. As q and -q
 * are the same rotation, some checks accept either sign, while others pin the sign because it
 * shows which arc was taken.
 */
#include "graphics/lib/math/qv_quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/lib/math/qv_rotation_convert.h"
#include "tests/graphics/lib/math/qv_math_test_util.h"

namespace {

using qvtest::MatrixNear;
using qvtest::QuatNear;
using qvtest::SameRotation;

// Unit quaternion of a turn about an axis, in double precision.
QvQuaternion AxisAngle(double x, double y, double z, double radians) {
    // Dividing by the length lets callers pass an axis of any non-zero length, such as (1, 1, 0).
    // A zero axis would divide by zero.
    const double len = std::sqrt(x * x + y * y + z * z);
    const double s = std::sin(radians / 2) / len;
    return {float(x * s), float(y * s), float(z * s), float(std::cos(radians / 2))};
}

QvMatrix MatrixOf(const QvQuaternion& q) {
    QvMatrix m;
    qvQuatToMatrix(&m, &q);
    return m;
}

const QvQuaternion kI = {1, 0, 0, 0}, kJ = {0, 1, 0, 0}, kK = {0, 0, 1, 0}, kOne = {0, 0, 0, 1};

TEST(QvQuaternionProduct, CoreProductIsHamilton) {
    const QvQuaternion negK = {0, 0, -1, 0}, minusOne = {0, 0, 0, -1};
    const struct {
        QvQuaternion p, q, pq;
    } cases[] = {
        {kI, kJ, kK},
        {kJ, kK, kI},
        {kK, kI, kJ},
        {kJ, kI, negK},
        {kI, kI, minusOne},
        {kOne, kK, kK},
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {24, 48, 48, -6}},
    };
    // In the last case w is 4 * 8 - (1 * 5 + 2 * 6 + 3 * 7) = -6 and x is 4 * 5 + 1 * 8 + (2 * 7 -
    // 3 * 6) = 24. Small integers are exact in float, so the tolerance can be zero.
    for (const auto& c : cases) {
        QvQuaternion r;
        qvQuatMultiplyC(&r, &c.p, &c.q);
        EXPECT_TRUE(QuatNear(r, c.pq, 0.0f));
        // The interface product swaps its operands.
        qvQuatMultiply(&r, &c.q, &c.p);
        EXPECT_TRUE(QuatNear(r, c.pq, 0.0f));
    }
    QvQuaternion a = {1, 2, 3, 4};
    const QvQuaternion b = {5, 6, 7, 8};
    qvQuatMultiplyC(&a, &a, &b);
    EXPECT_TRUE(QuatNear(a, {24, 48, 48, -6}, 0.0f));
}

TEST(QvQuaternionProduct, MatrixOfProductIsProductOfMatrices) {
    const QvQuaternion p = AxisAngle(1, 2, -1, 0.7), q = AxisAngle(-3, 0.5, 2, -1.9);
    QvQuaternion pq, ab;
    // The C product lines up with qvMtxMultiply, so here q acts first and p second.
    qvQuatMultiplyC(&pq, &p, &q);
    QvMatrix mp = MatrixOf(p), mq = MatrixOf(q), prod;
    qvMtxMultiply(&prod, &mp, &mq);
    EXPECT_TRUE(MatrixNear(MatrixOf(pq), prod, 1e-5f));

    // qvQuatMultiply(a, b): a acts first, like qvMtxConcat(a, b).
    qvQuatMultiply(&ab, &p, &q);
    qvMtxConcat(&prod, &mp, &mq);
    EXPECT_TRUE(MatrixNear(MatrixOf(ab), prod, 1e-5f));
}

TEST(QvQuaternionArithmetic, ComponentWiseAndMeasures) {
    const QvQuaternion a = {1, 2, 3, 4}, b = {0.5f, -1, 2, 0};
    QvQuaternion r;
    qvQuatAdd(&r, &a, &b);
    EXPECT_TRUE(QuatNear(r, {1.5f, 1, 5, 4}, 0.0f));
    qvQuatSub(&r, &a, &b);
    EXPECT_TRUE(QuatNear(r, {0.5f, 3, 1, 4}, 0.0f));
    qvQuatScale(&r, &a, -2);
    EXPECT_TRUE(QuatNear(r, {-2, -4, -6, -8}, 0.0f));
    qvQuatConjugate(&r, &a);
    EXPECT_TRUE(QuatNear(r, {-1, -2, -3, 4}, 0.0f));
    EXPECT_FLOAT_EQ(qvQuatDot(&a, &b), 4.5f);
    EXPECT_FLOAT_EQ(qvQuatLength(&a), std::sqrt(30.0f));
    // Double accumulation keeps the small term.
    const QvQuaternion big = {4096, 0, -4096, 1}, big2 = {4096, 0, 4096, 1};
    // The products are 2^24, 0, -2^24 and 1. A float cannot hold 2^24 + 1, so a single-precision
    // sum that met the 1 before the large terms cancelled would lose it.
    EXPECT_EQ(qvQuatDot(&big, &big2), 1.0f);

    qvQuatSet(&r, 1, 2, 3, 4);
    EXPECT_TRUE(QuatNear(r, a, 0.0f));
    qvQuatIdentity(&r);
    EXPECT_TRUE(QuatNear(r, kOne, 0.0f));
    qvQuatCopy(&r, &b);
    EXPECT_TRUE(QuatNear(r, b, 0.0f));
}

TEST(QvQuaternionArithmetic, InverseAndNormalizeRefuseZeroLength) {
    // The squared length is 30, so the conjugate alone is not the inverse: multiplied by a it
    // would give 30 instead of 1.
    const QvQuaternion a = {1, 2, 3, 4};
    QvQuaternion inv, r;
    ASSERT_EQ(qvQuatInverse(&inv, &a), 1);
    qvQuatMultiplyC(&r, &a, &inv);
    EXPECT_TRUE(QuatNear(r, kOne, 1e-6f));
    ASSERT_EQ(qvQuatInverseC(&inv, &a), 1);
    qvQuatMultiplyC(&r, &inv, &a);
    EXPECT_TRUE(QuatNear(r, kOne, 1e-6f));

    ASSERT_EQ(qvQuatNormalize(&r, &a), 1);
    EXPECT_NEAR(qvQuatLength(&r), 1.0f, 1e-6f);
    // The ratio of w to x stays 4, which shows that normalizing scales the components alike.
    EXPECT_NEAR(r.w / r.x, 4.0f, 1e-5f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const QvQuaternion zero = {0, 0, 0, 0}, bad = {nan, 0, 0, 1};
    // The output is reset to nines before each call, so the zeros checked afterwards must come
    // from that very call. The NaN input covers a length that is neither zero nor usable.
    for (const QvQuaternion& q : {zero, bad}) {
        r = {9, 9, 9, 9};
        EXPECT_EQ(qvQuatNormalize(&r, &q), 0);
        EXPECT_TRUE(QuatNear(r, zero, 0.0f));
        r = {9, 9, 9, 9};
        EXPECT_EQ(qvQuatInverse(&r, &q), 0);
        EXPECT_TRUE(QuatNear(r, zero, 0.0f));
        r = {9, 9, 9, 9};
        EXPECT_EQ(qvQuatInverseC(&r, &q), 0);
        EXPECT_TRUE(QuatNear(r, zero, 0.0f));
    }
}

TEST(QvQuaternionArithmetic, LogAndExpAreInverse) {
    const QvQuaternion cases[] = {AxisAngle(1, 0, 0, 0.5), AxisAngle(1, -2, 0.5, 2.5),
                                  AxisAngle(0, 0, 1, -1.0), kOne};
    for (const QvQuaternion& q : cases) {
        QvQuaternion l, e;
        // For a turn of 0.5 about x the log is a vector of length 0.25 along x with w = 0.
        qvQuatLog(&l, &q);
        EXPECT_EQ(l.w, 0.0f);
        // |log q| is half the rotation angle.
        const float half = std::acos(q.w);
        EXPECT_NEAR(std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z), half, 2e-4f);
        qvQuatExp(&e, &l);
        EXPECT_TRUE(QuatNear(e, q, 2e-4f));
    }
    // A w just past 1 from rounding gives the zero log, not NaN.
    const QvQuaternion over = {0, 0, 0, 1.0000001f};
    QvQuaternion l = {9, 9, 9, 9};
    qvQuatLog(&l, &over);
    EXPECT_TRUE(QuatNear(l, {0, 0, 0, 0}, 0.0f));
    // exp of zero is the identity.
    const QvQuaternion zero = {0, 0, 0, 5};  // w is not read
    qvQuatExp(&l, &zero);
    EXPECT_TRUE(QuatNear(l, kOne, 0.0f));
}

// Exact spherical interpolation along the shorter arc, in double precision.
QvQuaternion RefSlerp(const QvQuaternion& a, QvQuaternion b, double t) {
    double d = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
    // Negating b keeps its rotation and makes the dot product positive, which selects the shorter
    // arc.
    if (d < 0) d = -d, b = {-b.x, -b.y, -b.z, -b.w};
    // Rounding can lift d just above 1, where acos returns NaN. The two rotations must still
    // differ, because th = 0 would divide by zero below.
    const double th = std::acos(std::fmin(1.0, d));
    const double wa = std::sin((1 - t) * th) / std::sin(th), wb = std::sin(t * th) / std::sin(th);
    return {float(a.x * wa + b.x * wb), float(a.y * wa + b.y * wb), float(a.z * wa + b.z * wb),
            float(a.w * wa + b.w * wb)};
}

TEST(QvQuaternionSlerp, EndPointsMidpointAndShorterArc) {
    const QvQuaternion a = AxisAngle(0, 0, 1, 0.3), b = AxisAngle(1, 1, 0, 2.0);
    const QvQuaternion negB = {-b.x, -b.y, -b.z, -b.w};
    QvQuaternion r;
    // The dot product of a and b is about 0.53, so b already lies on a's side and -b is the target
    // that has to be flipped. Both must lead along the same path.
    for (const QvQuaternion& target : {b, negB}) {
        qvQuatSlerpC(&r, &a, &target, 0.0f);
        EXPECT_TRUE(QuatNear(r, a, 1e-6f));
        qvQuatSlerpC(&r, &a, &target, 1.0f);
        EXPECT_TRUE(SameRotation(r, b, 1e-6f));
        EXPECT_GT(r.x * a.x + r.y * a.y + r.z * a.z + r.w * a.w, 0.0f);  // shorter arc
        qvQuatSlerpC(&r, &a, &target, 0.5f);
        EXPECT_TRUE(SameRotation(r, RefSlerp(a, b, 0.5), 1e-5f));
    }
    // Between the end points the warped weights approximate the true arc
    // (within 0.01 for this wide angle of about 120 degrees) at unit length.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
        qvQuatSlerp(&r, &a, &b, t);
        EXPECT_TRUE(QuatNear(r, RefSlerp(a, b, t), 1e-2f)) << t;
        EXPECT_NEAR(qvQuatLength(&r), 1.0f, 1e-5f) << t;
    }
}

TEST(QvQuaternionSlerp, NearlyEqualInputsLerpAndOppositeInputsStay) {
    // The arc between these two is so small that dividing by its sine would lose precision. The
    // result must equal the plain weighted sum exactly, without a normalizing step.
    const QvQuaternion a = AxisAngle(0, 1, 0, 0.001), b = AxisAngle(0, 1, 0, 0.003);
    QvQuaternion r;
    qvQuatSlerpC(&r, &a, &b, 0.25f);
    const QvQuaternion lerp = {a.x * 0.75f + b.x * 0.25f, a.y * 0.75f + b.y * 0.25f,
                               a.z * 0.75f + b.z * 0.25f, a.w * 0.75f + b.w * 0.25f};
    EXPECT_TRUE(QuatNear(r, lerp, 0.0f));

    // The two are opposite as four-component vectors but are the same rotation. Once the sign is
    // flipped both ends equal q, so no t may move the result.
    const QvQuaternion q = AxisAngle(1, 2, 3, 1.2), negQ = {-q.x, -q.y, -q.z, -q.w};
    for (float t : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f}) {
        qvQuatSlerpC(&r, &q, &negQ, t);
        EXPECT_TRUE(QuatNear(r, q, 1e-6f)) << t;
    }
}

TEST(QvQuaternionSlerp, ExactSlerpFollowsTheArcWithoutArcChoice) {
    const QvQuaternion a = kOne, b = AxisAngle(0, 0, 1, M_PI / 2);  // 90 degrees about z
    QvQuaternion r;
    qvQuatSlerpExactC(&r, &a, &b, 0.5f);
    EXPECT_TRUE(QuatNear(r, AxisAngle(0, 0, 1, M_PI / 4), 2e-4f));
    qvQuatSlerpExactC(&r, &a, &b, 0.0f);
    EXPECT_TRUE(QuatNear(r, a, 1e-6f));
    qvQuatSlerpExactC(&r, &a, &b, 1.0f);
    EXPECT_TRUE(QuatNear(r, b, 2e-4f));

    // No arc choice: towards -b it takes the long way round.
    const QvQuaternion negB = {-b.x, -b.y, -b.z, -b.w};
    // Taken with its sign, -b is a turn of -270 degrees, so halfway lies -135 degrees instead of
    // the 45 reached through b.
    qvQuatSlerpExactC(&r, &a, &negB, 0.5f);
    EXPECT_TRUE(QuatNear(r, AxisAngle(0, 0, 1, -3 * M_PI / 4), 2e-4f));

    // Close inputs (|a.b| > 0.98) use the linear weights.
    const QvQuaternion c = AxisAngle(0, 0, 1, 0.1);
    // The dot product here is cos(0.05), about 0.9988. The expected value is the bare average of
    // the two, not scaled back to unit length.
    qvQuatSlerpExactC(&r, &a, &c, 0.5f);
    EXPECT_TRUE(QuatNear(r, {0, 0, c.z * 0.5f, (1 + c.w) * 0.5f}, 1e-7f));
}

TEST(QvQuaternionInterp, LerpAndNlerp) {
    const QvQuaternion a = AxisAngle(1, 0, 0, 0.4), b = AxisAngle(1, 0, 0, 1.2);
    QvQuaternion r;
    // The bare average of these inputs has length cos(0.2), about 0.98, so matching a unit
    // quaternion shows that the lerp normalizes its result. Halfway, symmetry makes it equal the
    // true arc midpoint.
    qvQuatLerp(&r, &a, &b, 0.5f);
    EXPECT_TRUE(QuatNear(r, AxisAngle(1, 0, 0, 0.8), 1e-6f));

    // Lerp makes no sign correction; nlerp flips b onto a's side.
    const QvQuaternion negB = {-b.x, -b.y, -b.z, -b.w};
    EXPECT_EQ(qvQuatNlerpC(&r, &a, &negB, 0.5f), 1);
    EXPECT_TRUE(QuatNear(r, AxisAngle(1, 0, 0, 0.8), 1e-6f));
    qvQuatLerp(&r, &a, &negB, 0.5f);
    EXPECT_FALSE(SameRotation(r, AxisAngle(1, 0, 0, 0.8), 1e-2f));

    // Opposite inputs with no correction possible: zero, reported.
    const QvQuaternion negA = {-a.x, -a.y, -a.z, -a.w};
    r = {9, 9, 9, 9};
    // The weighted sum is exactly zero here and has no direction to normalize, so the output is
    // zeros and not NaN.
    qvQuatLerp(&r, &a, &negA, 0.5f);
    EXPECT_TRUE(QuatNear(r, {0, 0, 0, 0}, 0.0f));
}

TEST(QvQuaternionInterp, SquadEndPointsAndControlPoints) {
    const QvQuaternion q0 = AxisAngle(0, 1, 0, 0.2), q1 = AxisAngle(1, 1, 0, 1.0);
    const QvQuaternion a = AxisAngle(0, 1, 1, 0.4), b = AxisAngle(1, 0, 0, 0.8);
    QvQuaternion r;
    // The control points a and b shape the curve only between the ends, so at t = 0 and t = 1 they
    // must have no influence.
    qvQuatSquadC(&r, &q0, &a, &b, &q1, 0.0f);
    EXPECT_TRUE(QuatNear(r, q0, 1e-6f));
    qvQuatSquadC(&r, &q0, &a, &b, &q1, 1.0f);
    EXPECT_TRUE(SameRotation(r, q1, 1e-6f));
    qvQuatSquadC(&r, &q0, &q0, &q1, &q1, 0.5f);  // controls on the ends: plain slerp
    QvQuaternion s;
    qvQuatSlerpC(&s, &q0, &q1, 0.5f);
    EXPECT_TRUE(QuatNear(r, s, 1e-6f));

    // Evenly spaced turns about one axis: the control point is the key itself.
    const QvQuaternion prev = AxisAngle(0, 0, 1, 0.2), key = AxisAngle(0, 0, 1, 0.5),
                       next = AxisAngle(0, 0, 1, 0.8);
    // The neighbours lie 0.3 before and 0.3 after the key, so their offsets cancel and nothing
    // pulls the control point away.
    qvQuatSquadControlC(&r, &prev, &key, &next);
    EXPECT_TRUE(QuatNear(r, key, 2e-4f));
    // Uneven spacing moves it, within the same axis.
    const QvQuaternion far = AxisAngle(0, 0, 1, 1.4);
    qvQuatSquadControlC(&r, &prev, &key, &far);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 0.0f, 1e-6f);
    // The offsets are now -0.3 and 0.9; a quarter of their sum, 0.15, is taken from 0.5, giving
    // 0.35. With x and y at zero, twice atan2(z, w) recovers the turn angle.
    EXPECT_NEAR(2 * std::atan2(r.z, r.w), 0.5 - 0.25 * ((0.2 - 0.5) + (1.4 - 0.5)), 1e-3);
}

}  // namespace
