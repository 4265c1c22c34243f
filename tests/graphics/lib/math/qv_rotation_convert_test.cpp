/*
 * Checks conversions between quaternions, rotation matrices, Euler angles and axis-angle pairs,
 * often against a matrix multiplied out from reference rotations. Integer angles count 0x10000
 * units per turn, so 0x4000 is a quarter turn, while the radian forms use floats. Where the sign
 * of a quaternion may differ, it is compared as a matrix or as a rotation, because q and -q turn a
 * vector the same way. Other tests take angles back out of quaternions and matrices, where
 * rounding and the choice among equivalent triples limit what can be compared.
 */
#include "graphics/lib/math/qv_rotation_convert.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "graphics/lib/math/qv_matrix_rotate.h"
#include "tests/graphics/lib/math/qv_math_test_util.h"

namespace {

using qvtest::MatrixNear;
using qvtest::Mul;
using qvtest::QuatNear;
using qvtest::RefRot;
using qvtest::SameRotation;
using qvtest::VecNear;

// Also the sine and cosine of 45 degrees, the half angle of a quarter turn, so it appears in the
// expected quaternions below.
constexpr float kH = 0.70710677f;  // sqrt(1/2)
// The polynomial sines and cosines: the octant form (core builders) is good
// to about 4e-5, the quadrant form (interface builders) to about 1e-3 near a
// quarter turn of half angle.
constexpr float kOctantTol = 3e-4f;
constexpr float kQuadrantTol = 3e-3f;

QvMatrix RotationMatrixOf(const QvQuaternion& q) {
    QvMatrix m;
    qvQuatToMatrix(&m, &q);
    return m;
}

TEST(QvQuatMatrix, AxisQuaternionsGiveElementaryRotations) {
    const struct {
        QvQuaternion q;
        int axis;
        int units;
    } cases[] = {
        {{kH, 0, 0, kH}, 0, 0x4000},   {{0, kH, 0, kH}, 1, 0x4000}, {{0, 0, kH, kH}, 2, 0x4000},
        {{0, 0, -kH, kH}, 2, -0x4000}, {{0, 1, 0, 0}, 1, 0x8000},   {{0, 0, 0, 1}, 0, 0},
    };
    for (const auto& c : cases) {
        QvMatrix m, f;
        // Filling with 9 first exposes an element that the conversion fails to write.
        qvMtxFill(&m, 9.0f);
        qvQuatToMatrix(&m, &c.q);
        EXPECT_TRUE(MatrixNear(m, RefRot(c.axis, c.units), 1e-6f)) << c.axis << " " << c.units;
        qvMtxFromQuat(&f, &c.q);
        EXPECT_TRUE(MatrixNear(f, m, 0.0f));
    }
}

TEST(QvQuatMatrix, NonUnitQuaternionScalesByItsSquaredLength) {
    const QvQuaternion two = {0, 0, 0, 2};
    QvMatrix m;
    // The squared length 2 * 2 = 4 turns up as a uniform scale of 4.
    qvQuatToMatrix(&m, &two);
    EXPECT_TRUE(MatrixNear(m, qvtest::RefScaling(4, 4, 4), 0.0f));

    // qvMtxRotateQuat normalises first; the core form does not.
    const QvMatrix base = qvtest::SampleAffine();
    const QvQuaternion one = {0, 0, 0, 1};
    QvMatrix a, b;
    qvMtxRotateQuat(&a, &base, &two);
    qvMtxRotateQuat(&b, &base, &one);
    EXPECT_TRUE(MatrixNear(a, b, 0.0f));
    EXPECT_TRUE(MatrixNear(a, base, 1e-6f));
    qvMtxRotateQuatC(&a, &base, &two);
    EXPECT_TRUE(MatrixNear(a, Mul(base, qvtest::RefScaling(4, 4, 4)), 1e-5f));

    const QvQuaternion rz = {0, 0, kH, kH};
    qvMtxRotateQuatC(&a, &base, &rz);
    EXPECT_TRUE(MatrixNear(a, Mul(base, RefRot(2, 0x4000)), 1e-5f));
    a = base;
    // Input and output are the same matrix here, so the product must not read elements it has
    // already replaced.
    qvMtxRotateQuat(&a, &a, &rz);
    EXPECT_TRUE(MatrixNear(a, Mul(base, RefRot(2, 0x4000)), 1e-5f));
}

TEST(QvQuatMatrix, RotateVector) {
    const QvQuaternion rz = {0, 0, kH, kH};
    const QvVector x = {1, 0, 0};
    QvVector4 out = {9, 9, 9, 9};
    qvQuatRotateVector(&out, &rz, &x);
    EXPECT_TRUE(VecNear({out.x, out.y, out.z}, {0, 1, 0}, 1e-6f));
    EXPECT_EQ(out.w, 1.0f);
}

TEST(QvQuatMatrix, FromMatrixRoundTripsEveryBranch) {
    // Trace positive, and each diagonal element the largest in turn.
    const QvQuaternion cases[] = {
        {0.1f, 0.2f, 0.3f, 0.927362f}, {0.9f, 0.3f, -0.1f, 0.3f}, {0.2f, -0.95f, 0.1f, 0.2f},
        {-0.1f, 0.2f, 0.97f, 0.0f},    {0.0f, 0.0f, 0.0f, 1.0f},  {1.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, 1.0f, 0.0f},
    };
    for (QvQuaternion q : cases) {
        // Without unit length the matrix would carry a scale. For a unit quaternion the trace of
        // the 3x3 part is 4w^2 - 1, so w = 0.3 gives -0.64 and the choice falls to the largest
        // diagonal element.
        qvQuatNormalize(&q, &q);
        const QvMatrix m = RotationMatrixOf(q);
        QvQuaternion back = {9, 9, 9, 9};
        qvQuatFromMatrix(&back, &m);
        // q and -q build the same matrix, so the sign that comes back is not fixed.
        EXPECT_TRUE(SameRotation(back, q, 2e-6f)) << q.x << " " << q.y << " " << q.z;
        qvQuatFromMatrixC(&back, &m);
        EXPECT_TRUE(SameRotation(back, q, 2e-6f));
    }
    // A zero matrix takes the s = 0 branch and stays finite.
    QvMatrix zero;
    qvMtxFill(&zero, 0.0f);
    QvQuaternion q;
    qvQuatFromMatrixC(&q, &zero);
    // One sum covers the four components, as a NaN or infinity in one of them makes the sum
    // non-finite.
    EXPECT_TRUE(std::isfinite(q.x + q.y + q.z + q.w));
}

TEST(QvQuatAxisAngle, BothFormsAndZeroAxis) {
    const QvVector axis = {0, 0, 3};
    QvQuaternion q;
    // The axis has length 3, so it must be normalised: the half angle 0x2000 is 45 degrees and
    // gives z = w = kH, not z = 3 * kH.
    qvQuatFromAxisAngle(&q, &axis, 0x4000);
    EXPECT_TRUE(QuatNear(q, {0, 0, kH, kH}, 1e-5f));
    qvQuatFromAxisAngleC(&q, 0, 0, 3, 0x4000);
    EXPECT_TRUE(QuatNear(q, {0, 0, kH, kH}, kOctantTol));

    qvQuatFromAxisAngleC(&q, 1, 1, 1, 0x5555);  // a third of a turn about the diagonal
    QvMatrix m = RotationMatrixOf(q);
    QvVector out;
    const QvVector x = {1, 0, 0};
    qvPointTransform(&out, &m, &x);
    EXPECT_TRUE(VecNear(out, {0, 1, 0}, 1e-4f));

    const QvVector zero = {0, 0, 0};
    // A zero axis has no direction to normalise. The vector part stays 0 while w still gets the
    // cosine of the half angle, so the result is not a unit quaternion.
    qvQuatFromAxisAngle(&q, &zero, 0x4000);
    EXPECT_TRUE(QuatNear(q, {0, 0, 0, kH}, 1e-5f));
    qvQuatFromAxisAngleC(&q, 0, 0, 0, 0x4000);
    EXPECT_TRUE(QuatNear(q, {0, 0, 0, kH}, kOctantTol));
}

TEST(QvQuatTwoVectors, ShortestArcAndOppositeVectors) {
    const QvVector x = {1, 0, 0}, y = {0, 1, 0};
    QvQuaternion q;
    qvQuatFromTwoVectors(&q, &x, &y);
    EXPECT_TRUE(QuatNear(q, {0, 0, kH, kH}, 1e-6f));

    // Opposite vectors have a zero cross product and no unique arc, so a perpendicular axis must
    // be chosen. No single fixed axis is perpendicular to all three inputs: y would suit the first
    // two but not (0.6, 0.8, 0).
    const struct {
        QvVector a, b;
    } opposite[] = {
        {{1, 0, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, 0, -1}}, {{0.6f, 0.8f, 0}, {-0.6f, -0.8f, 0}}};
    for (const auto& c : opposite) {
        qvQuatFromTwoVectors(&q, &c.a, &c.b);
        ASSERT_TRUE(std::isfinite(q.x + q.y + q.z + q.w));
        EXPECT_NEAR(qvQuatLength(&q), 1.0f, 1e-6f);
        QvVector4 out;
        // The choice of axis is left open; the half turn just has to carry a onto b.
        qvQuatRotateVector(&out, &q, &c.a);
        EXPECT_TRUE(VecNear({out.x, out.y, out.z}, c.b, 1e-6f));
    }
}

TEST(QvQuatEuler, KnownQuaternions) {
    const QvAngleVector ax = {0x4000, 0, 0}, az = {0, 0, 0x4000};
    QvQuaternion q;
    qvQuatFromEuler(&q, &ax);
    EXPECT_TRUE(QuatNear(q, {kH, 0, 0, kH}, 1e-5f));
    qvQuatFromEuler(&q, &az);
    EXPECT_TRUE(QuatNear(q, {0, 0, kH, kH}, 1e-5f));
    // 0xC000 is three quarters of a turn and is not wrapped to -0x4000: its half angle is 135
    // degrees, whose cosine is -kH.
    qvQuatFromAngles(&q, 0, 0, 0xC000);
    EXPECT_NEAR(q.w, -kH, 1e-5f);
    EXPECT_NEAR(q.z, kH, 1e-5f);
    qvQuatFromEulerC(&q, 0, 0, 0);
    EXPECT_TRUE(QuatNear(q, {0, 0, 0, 1}, 0.0f));
}

struct AngleTriple {
    QvAngle x, y, z;
};
// These triples are never compared after angle extraction. The fourth has x at 0x4000, which is
// gimbal lock for Y*X*Z, so its angles could not be recovered uniquely.
const AngleTriple kAngleTriples[] = {
    {0x1000, 0x0800, 0x2000},
    {-0x3000, 0x1234, 0x7000},
    {0x0100, -0x3F00, 0x0200},
    {0x4000, 0x2000, -0x4000},
    {0, 0x2000, 0},
    {0x7FFF, 0x0001, -0x7FFF},
};

TEST(QvQuatEuler, EachOrderBuildsItsMatrixProduct) {
    for (const AngleTriple& t : kAngleTriples) {
        const QvMatrix rx = RefRot(0, t.x), ry = RefRot(1, t.y), rz = RefRot(2, t.z);
        const QvMatrix zyx = Mul(rz, Mul(ry, rx)), yzx = Mul(ry, Mul(rz, rx)),
                       yxz = Mul(ry, Mul(rx, rz));
        const QvAngleVector v = {t.x, t.y, t.z};
        QvQuaternion q;

        qvQuatFromEuler(&q, &v);  // order 0
        EXPECT_TRUE(MatrixNear(RotationMatrixOf(q), zyx, kQuadrantTol));
        qvQuatFromAngles(&q, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(RotationMatrixOf(q), zyx, kQuadrantTol));
        qvQuatFromEulerC(&q, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(RotationMatrixOf(q), zyx, kOctantTol));

        qvQuatFromEulerYZXC(&q, t.x, t.y, t.z);  // order 0x100
        EXPECT_TRUE(MatrixNear(RotationMatrixOf(q), yzx, kOctantTol));

        qvQuatFromEulerYXZ(&q, &v);  // order 0x400
        EXPECT_TRUE(MatrixNear(RotationMatrixOf(q), yxz, kQuadrantTol));
        qvQuatFromAnglesYXZ(&q, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(RotationMatrixOf(q), yxz, kQuadrantTol));
        qvQuatFromEulerYXZC(&q, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(RotationMatrixOf(q), yxz, kOctantTol));
    }
}

// Gives the angles in radians for the float builders. For 0x1000 the value is 4096.5 units, whose
// half 2048.25 truncates to 2048, the same as 0x1000 >> 1.
QvVector Radians(const AngleTriple& t) {
    // Half a unit more than the angle so that halving and truncating lands on
    // the same half angle as the integer builders (a >> 1).
    auto r = [](QvAngle a) { return float(double(a) + (a >= 0 ? 0.5 : -0.5)) / kQvRadToAngle; };
    return {r(t.x), r(t.y), r(t.z)};
}

TEST(QvQuatEuler, RadianBuilders) {
    // The chosen triples hold even angles. An odd negative one would not match: -0x7FFF >> 1 is
    // -0x4000, but half of -32767.5 truncates to -0x3FFF.
    for (const AngleTriple& t : {kAngleTriples[0], kAngleTriples[2], kAngleTriples[3]}) {
        const QvVector v = Radians(t);
        // vec starts with w = 42 because qvQuatVectorFromEulerRad fills x, y and z but must leave
        // w alone.
        QvQuaternion byRad, byUnits, vec = {9, 9, 9, 42};
        qvQuatFromEulerRad(&byRad, &v);
        qvQuatFromAngles(&byUnits, t.x, t.y, t.z);
        EXPECT_TRUE(QuatNear(byRad, byUnits, 1e-4f));
        qvQuatFromEulerRadYXZ(&byRad, &v);
        qvQuatFromAnglesYXZ(&byUnits, t.x, t.y, t.z);
        EXPECT_TRUE(QuatNear(byRad, byUnits, 1e-4f));

        qvQuatVectorFromEulerRad(&vec, &v);
        qvQuatFromEulerRad(&byRad, &v);
        EXPECT_TRUE(VecNear({vec.x, vec.y, vec.z}, {byRad.x, byRad.y, byRad.z}, kQuadrantTol));
        EXPECT_EQ(vec.w, 42.0f);
    }
}

TEST(QvQuatEuler, RoundTripsThroughQuaternions) {
    // The interface builder and extraction agree within one unit here.
    QvQuaternion q;
    QvAngleVector back = {99, 99, 99};
    const QvAngleVector in = {0x1000, 0x0800, 0x2000};
    qvQuatFromEuler(&q, &in);
    qvQuatToEuler(&back, &q);
    EXPECT_NEAR(back.x, in.x, 1);
    EXPECT_NEAR(back.y, in.y, 1);
    EXPECT_NEAR(back.z, in.z, 1);

    // Away from the +-180 degree seam, each order with the core builders
    // comes back within two units (polynomial error plus truncation).
    const AngleTriple cases[] = {{0x1000, 0x0800, 0x2000},
                            {-0x3000, 0x1234, 0x7000},
                            {0x0100, -0x3F00, 0x0200},
                            {0x3000, 0x2000, -0x6000},
                            {0, 0x2000, 0},
                            {-0x7000, -0x1000, 0x0001}};
    // The middle angle y stays inside a quarter turn either way; past that the extraction would
    // answer with another triple for the same rotation.
    for (const AngleTriple& t : cases) {
        qvQuatFromEulerC(&q, t.x, t.y, t.z);
        qvQuatToEuler(&back, &q);
        EXPECT_NEAR(back.x, t.x, 2) << t.x << " " << t.y << " " << t.z;
        EXPECT_NEAR(back.y, t.y, 2);
        EXPECT_NEAR(back.z, t.z, 2);

        // Y*X*Z: x is the middle angle, so swap the roles for the range.
        const AngleTriple u = {t.y, t.x, t.z};
        qvQuatFromEulerYXZC(&q, u.x, u.y, u.z);
        qvQuatToEulerYXZ(&back, &q);
        EXPECT_NEAR(back.x, u.x, 2) << u.x << " " << u.y << " " << u.z;
        EXPECT_NEAR(back.y, u.y, 2);
        EXPECT_NEAR(back.z, u.z, 2);
    }
    // Order 0x100 has no angle extraction: its round trip goes through the
    // matrix, which must match the Y*Z*X rotation builders.
    for (const AngleTriple& t : kAngleTriples) {
        QvQuaternion back4;
        qvQuatFromEulerYZXC(&q, t.x, t.y, t.z);
        QvMatrix m, built;
        qvMtxRotationYZX(&built, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(RotationMatrixOf(q), built, kOctantTol));
        qvMtxRotateYZXC(&m, &kQvMtxIdentity, t.x, t.y, t.z);
        qvQuatFromMatrix(&back4, &m);
        EXPECT_TRUE(SameRotation(back4, q, kOctantTol));
    }
}

TEST(QvMtxToEuler, ResultsAreWholeUnitsAndGimbalLockZeroesZ) {
    QvMatrix m;
    qvMtxRotationZYX(&m, 0x1000, 0x0800, 0x2000);
    QvVector e;
    qvMtxToEulerRad(&e, &m);
    // The radians returned are whole angle units times kQvAngleToRad, so dividing by that must
    // give integers.
    for (float r : {e.x, e.y, e.z}) {
        const float units = r / kQvAngleToRad;
        EXPECT_NEAR(units, std::round(units), 1e-3f);
    }
    EXPECT_NEAR(e.x, 0x1000 * kQvAngleToRad, 2 * kQvAngleToRad);

    // With y at a quarter turn, x and z turn about the same axis, so one of them has to be fixed:
    // z becomes exactly 0.
    qvMtxRotationY(&m, 0x4000);
    qvMtxToEulerRad(&e, &m);
    EXPECT_EQ(e.z, 0.0f);
    EXPECT_NEAR(e.y, float(M_PI / 2), 2 * kQvAngleToRad);
    EXPECT_NEAR(e.x, 0.0f, 2 * kQvAngleToRad);

    // Through gimbal lock the rotation survives: x absorbs z.
    qvMtxRotationZYX(&m, 0x1000, 0x4000, 0);
    qvMtxToEulerRad(&e, &m);
    QvMatrix again;
    // Half a unit is added because float error may leave a whole unit slightly low, and a
    // truncating conversion would then give one unit less.
    qvMtxRotationZYX(&again, qvRadToAngle(e.x + 0.5f / kQvRadToAngle),
                     qvRadToAngle(e.y + 0.5f / kQvRadToAngle), 0);
    EXPECT_TRUE(MatrixNear(again, m, 5e-4f));
}

TEST(QvMtxToEuler, GeneralOrderMatchesTheNamedOnes) {
    QvMatrix m;
    qvMtxRotationYXZ(&m, 0x0900, -0x1100, 0x2200);
    QvVector named, general;
    qvMtxToEulerRadYXZ(&named, &m);
    const int32_t order[3] = {2, 0, 1};
    qvMtxToEulerRadOrder(&general, &m, order);
    // order[i] names the axis whose angle lands in component i. With {2, 0, 1} the z angle is in
    // general.x, x in general.y and y in general.z.
    EXPECT_TRUE(VecNear(named, {general.y, general.z, general.x}, 0.0f));
    EXPECT_NEAR(named.x, 0x0900 * kQvAngleToRad, 2 * kQvAngleToRad);
    EXPECT_NEAR(named.y, -0x1100 * kQvAngleToRad, 2 * kQvAngleToRad);
    EXPECT_NEAR(named.z, 0x2200 * kQvAngleToRad, 2 * kQvAngleToRad);

    // Order (1, 2, 0): R = Rx(e3) * Rz(e2) * Ry(e1).
    const QvMatrix xzy = Mul(RefRot(0, 0x0300), Mul(RefRot(2, 0x0500), RefRot(1, 0x0700)));
    const int32_t cyclic[3] = {1, 2, 0};
    qvMtxToEulerRadOrder(&general, &xzy, cyclic);
    EXPECT_NEAR(general.x, 0x0700 * kQvAngleToRad, 2 * kQvAngleToRad);
    EXPECT_NEAR(general.y, 0x0500 * kQvAngleToRad, 2 * kQvAngleToRad);
    EXPECT_NEAR(general.z, 0x0300 * kQvAngleToRad, 2 * kQvAngleToRad);

    // Axis 3 is outside 0 to 2; the call must then write zeros, not leave the 9s.
    const int32_t bad[3] = {0, 3, 1};
    general = {9, 9, 9};
    qvMtxToEulerRadOrder(&general, &m, bad);
    EXPECT_TRUE(VecNear(general, {0, 0, 0}, 0.0f));
}

TEST(QvAngleVector, WrappingOperators) {
    QvAngleVector v;
    // INT32_MAX + 1 must wrap to INT32_MIN, although signed overflow is undefined in C++. 0x10000
    // is a whole turn, yet it is not reduced and becomes 0x10001.
    qvAngVecSet(&v, INT32_MAX, 0x10000, -5);
    const QvAngleVector one = {1, 1, 1};
    EXPECT_EQ(qvAngVecAdd(&v, &one), &v);
    EXPECT_EQ(v.x, INT32_MIN);
    EXPECT_EQ(v.y, 0x10001);
    EXPECT_EQ(v.z, -4);
    EXPECT_EQ(qvAngVecSub(&v, &one), &v);
    EXPECT_EQ(v.x, INT32_MAX);
    EXPECT_EQ(qvAngVecAddXYZ(&v, 1, 2, 3), &v);
    EXPECT_EQ(v.x, INT32_MIN);
    EXPECT_EQ(qvAngVecSubXYZ(&v, 1, 2, 3), &v);
    EXPECT_EQ(v.z, -5);

    const QvAngleVector a = {0x4000, -0x8000, INT32_MIN}, b = {0x1000, 0x1000, 1};
    const QvAngleVector sum = qvAngVecSum(&a, &b), diff = qvAngVecDifference(&a, &b),
                        neg = qvAngVecNegated(&a);
    EXPECT_EQ(sum.x, 0x5000);
    EXPECT_EQ(sum.y, -0x7000);
    EXPECT_EQ(sum.z, INT32_MIN + 1);
    EXPECT_EQ(diff.x, 0x3000);
    EXPECT_EQ(diff.z, INT32_MAX);
    EXPECT_EQ(neg.x, -0x4000);
    // INT32_MIN has no positive counterpart in 32 bits, so negation wraps back to itself.
    EXPECT_EQ(neg.z, INT32_MIN);

    QvAngleVector c;
    qvAngVecCopy(&c, &a);
    EXPECT_EQ(c.y, -0x8000);
}

}  // namespace
