/*
 * Pins down the vector, matrix and quaternion helpers with hand-computed numbers, by comparing two
 * routes to one result, or byte for byte where both must give identical floats. Many operations
 * take the destination first and a source last. A null source means the destination itself is the
 * operand, so calls chained on one matrix or vector accumulate. Matrices are sixteen floats with
 * the axes starting at 0, 4 and 8 and the translation at 12. Integer angles count 0x4000 to a
 * quarter turn.
 */
#include "effects/base/maths/lck_matrix.h"

#include <gtest/gtest.h>

#include <cstring>

#include "effects/base/maths/lck_quat.h"
#include "effects/base/maths/lck_vector.h"

namespace {

// Mixes three rotations, a translation and uneven scale, so a swapped operand order or a missed
// transpose shows up. No scale factor is zero, which keeps the matrix invertible.
LckMatrix Sample() {
    LckMatrix m;
    // m is uninitialised and the calls below read it as their source, so the identity has to be
    // written first.
    LckMtxIdentity(&m);
    LckMtxRotateXyz(&m, 1200, -3400, 5600, nullptr);
    LckMtxTranslateXyz(&m, 1.0f, 2.0f, 3.0f, nullptr);
    LckMtxScaleXyz(&m, 2.0f, 0.5f, 1.5f, nullptr);
    return m;
}

void ExpectNear(const LckMatrix& a, const LckMatrix& b, float tolerance) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

// Compares bytes, not values: 0.0f and -0.0f differ, and a single rounding step fails. Use it only
// where both sides are copies or come from the same arithmetic.
bool Same(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// A zero or unit source is copied whole, w included; other sources set x, y and z only. The
// sources carry w 7 and dst starts with 9, so w tells which path ran: {3, 4, 0} has length 5 and
// gives 0.6, 0.8, 0 with w still 9.
TEST(LckVectorTest, NormaliseCopiesZeroAndUnitVectors) {
    struct Case {
        LckVec3 in;
        LckVec3 expected;  // w: 9 where dst keeps its own
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f, 7.0f}, {0.0f, 0.0f, 0.0f, 7.0f}},
        {{1.0f, 0.0f, 0.0f, 7.0f}, {1.0f, 0.0f, 0.0f, 7.0f}},
        {{0.0f, -1.0f, 0.0f, 7.0f}, {0.0f, -1.0f, 0.0f, 7.0f}},
        {{3.0f, 4.0f, 0.0f, 7.0f}, {0.6f, 0.8f, 0.0f, 9.0f}},
        {{0.0f, 0.0f, -2.0f, 7.0f}, {0.0f, 0.0f, -1.0f, 9.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << " " << c.in.y << " " << c.in.z);
        LckVec3 dst = {5.0f, 5.0f, 5.0f, 9.0f};
        LckVecNormalize(&dst, &c.in);
        EXPECT_FLOAT_EQ(dst.x, c.expected.x);
        EXPECT_FLOAT_EQ(dst.y, c.expected.y);
        EXPECT_FLOAT_EQ(dst.z, c.expected.z);
        EXPECT_EQ(dst.w, c.expected.w);
        LckVec3 self = c.in;
        LckVecNormalize(&self, nullptr);
        EXPECT_FLOAT_EQ(self.x, c.expected.x);
        EXPECT_EQ(self.w, 7.0f);
    }
}

TEST(LckVectorTest, NullOperandsWorkOnDst) {
    const LckVec3 a = {1.0f, 2.0f, 3.0f, 0.0f};
    LckVec3 d = {10.0f, 20.0f, 30.0f, 4.0f};
    LckVecSub(&d, &a, nullptr);  // dst - a
    EXPECT_EQ(d.x, 9.0f);
    EXPECT_EQ(d.z, 27.0f);
    EXPECT_EQ(d.w, 4.0f);
    LckVecAdd(&d, &a, nullptr);
    EXPECT_EQ(d.y, 20.0f);
    LckVec3 x = {1.0f, 0.0f, 0.0f, 0.0f};
    const LckVec3 y = {0.0f, 1.0f, 0.0f, 0.0f};
    LckVecCross(&x, &y, nullptr);  // x cross y from a copy of x
    EXPECT_EQ(x.x, 0.0f);
    EXPECT_EQ(x.y, 0.0f);
    EXPECT_EQ(x.z, 1.0f);
    LckVec3 s = {1.0f, -2.0f, 3.0f, 5.0f};
    LckVecScale(&s, 2.0f, nullptr);
    EXPECT_EQ(s.y, -4.0f);
    EXPECT_EQ(s.w, 5.0f);
    // The four-component scale takes w from 5 to 10, where the call above left it alone.
    LckVec4Scale(&s, 2.0f, nullptr);
    EXPECT_EQ(s.w, 10.0f);
}

TEST(LckVectorTest, MemberOperationsKeepW) {
    LckVec3 v = {1.0f, 2.0f, 3.0f, 9.0f};
    v.AddXyz(1.0f, 1.0f, 1.0f);
    // The operand's w is 0, so a multiply that included w would wipe out the 9 checked below.
    v.Mul({2.0f, 3.0f, 4.0f, 0.0f});
    EXPECT_EQ(v.x, 4.0f);
    EXPECT_EQ(v.y, 9.0f);
    EXPECT_EQ(v.z, 16.0f);
    // From (4, 9, 16) the division gives (1, 3, 8), the subtraction (0, 2, 7), and dividing by 0.5
    // doubles that to (0, 4, 14).
    v.Div({4.0f, 3.0f, 2.0f, 0.0f});
    v.SubXyz(1.0f, 1.0f, 1.0f);
    v.DivScalar(0.5f);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 4.0f);
    EXPECT_EQ(v.z, 14.0f);
    EXPECT_EQ(v.w, 9.0f);
    v.SetXyz(3.0f, 0.0f, 4.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    EXPECT_EQ(v.w, 9.0f);
    v.Clear();
    v.Normalize();  // zero stays zero
    EXPECT_EQ(v.x, 0.0f);
    // Copy does take w along. The sum below then keeps this 4, the left operand's w, and ignores
    // the 7 on the right.
    v.Copy({1.0f, 2.0f, 3.0f, 4.0f});
    EXPECT_EQ(v.w, 4.0f);
    const LckVec3 sum = LckVec3Sum(v, {1.0f, 1.0f, 1.0f, 7.0f});
    const LckVec3 neg = LckVec3Negated(LckVec3Difference(v, {1.0f, 1.0f, 1.0f, 7.0f}));
    EXPECT_EQ(sum.z, 4.0f);
    EXPECT_EQ(sum.w, 4.0f);
    EXPECT_EQ(neg.y, -1.0f);
    LckAngles a = {1, 2, 3, 4};
    a.Add({10, 10, 10, 10});
    a.Sub({1, 1, 1, 1});
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.w, 4);
    EXPECT_EQ(LckAnglesDifference(a, {10, 11, 12, 0}).z, 0);
    EXPECT_EQ(LckAnglesSum(a, {1, 1, 1, 1}).y, 12);
}

// The quarter turn about Z takes (1, 0, 0) to (0, 1, 0), and the translation moves it to (5, 7,
// 7). The point's w of 3 neither weights the translation nor changes. The normal transform leaves
// the translation out.
TEST(LckVectorTest, TransformAppliesColumnsAndTranslation) {
    LckMatrix m;
    LckMtxIdentity(&m);
    LckMtxRotateZ(&m, 0x4000, nullptr);
    const LckVec3 t = {5.0f, 6.0f, 7.0f, 1.0f};
    LckMtxSetTranslation(&m, &t);
    LckVec3 p = {1.0f, 0.0f, 0.0f, 3.0f};
    LckVecTransform(&p, &m, nullptr);
    EXPECT_NEAR(p.x, 5.0f, 1e-5f);
    EXPECT_NEAR(p.y, 7.0f, 1e-5f);
    EXPECT_NEAR(p.z, 7.0f, 1e-5f);
    EXPECT_EQ(p.w, 3.0f);
    LckVec3 v = {1.0f, 0.0f, 0.0f, 3.0f};
    LckVecTransformNormal(&v, &m, nullptr);
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    EXPECT_NEAR(v.y, 1.0f, 1e-5f);
}

TEST(LckMatrixTest, MulWithNullIsDstTimesA) {
    const LckMatrix a = Sample();
    LckMatrix b;
    LckMtxIdentity(&b);
    LckMtxRotateY(&b, 7000, nullptr);
    LckMtxTranslateXyz(&b, -4.0f, 0.5f, 2.0f, nullptr);
    LckMatrix expected;
    qvMtxMultiply(&expected, &b, &a);
    LckMatrix dst = b;
    LckMtxMul(&dst, &a, nullptr);
    EXPECT_TRUE(Same(&dst, &expected, sizeof dst));
    // dst already holds the product here, so this form must take both operands from its arguments
    // and not from dst.
    LckMtxMul(&dst, &b, &a);
    EXPECT_TRUE(Same(&dst, &expected, sizeof dst));
    // dst - a and dst + a element-wise.
    LckMatrix sum = b;
    LckMtxAdd(&sum, &a, nullptr);
    LckMtxSub(&sum, &a, nullptr);
    // Adding and then subtracting an element may round, so closeness is checked and not bytes.
    ExpectNear(sum, b, 1e-5f);
}

TEST(LckMatrixTest, RotationWithZeroAnglesCopiesOrLeavesAlone) {
    const LckMatrix src = Sample();
    const LckAngles zero = {0, 0, 0, 0};
    LckMatrix dst;
    // The fill exposes a zero rotation that returns early without copying src.
    std::memset(&dst, 0x55, sizeof dst);
    LckMtxRotateVec(&dst, &zero, &src);
    EXPECT_TRUE(Same(&dst, &src, sizeof dst));
    LckMatrix self = src;
    LckMtxRotateVec(&self, &zero, nullptr);
    EXPECT_TRUE(Same(&self, &src, sizeof self));
}

TEST(LckMatrixTest, RotateVecIsZThenYThenXFactors) {
    // All three angles are set and differ, because with only one of them set any order of the
    // factors would give the same matrix.
    const LckAngles angles = {1000, -2000, 3000, 0};
    LckMatrix m;
    LckMtxIdentity(&m);
    LckMtxRotateVec(&m, &angles, nullptr);
    LckMatrix expected;
    LckMtxIdentity(&expected);
    LckMtxRotateZ(&expected, 3000, nullptr);
    LckMtxRotateY(&expected, -2000, nullptr);
    LckMtxRotateX(&expected, 1000, nullptr);
    ExpectNear(m, expected, 1e-6f);
    // ±0.5 rad become ±5215 units.
    LckMatrix r, a;
    // Identical bytes require the radian form to go through whole units: 0.5 / 9.58738e-5 is about
    // 5215.19, and the fraction is dropped toward zero for negative angles too.
    LckMtxRotateXRad(&r, -0.5f, LckMtxIdentityConst());
    LckMtxRotateX(&a, -5215, LckMtxIdentityConst());
    EXPECT_TRUE(Same(&r, &a, sizeof r));
}

TEST(LckMatrixTest, SingularInverseIsZero) {
    LckMatrix m;
    LckMtxIdentity(&m);
    // A zero scale makes the determinant 0. The inverse then returns 0 and still overwrites its
    // output, so a caller that ignores the result works with a matrix of zeros.
    LckMtxScaleY(&m, 0.0f, nullptr);
    LckMatrix inv;
    std::memset(&inv, 0x55, sizeof inv);
    EXPECT_EQ(LckMtxInverse(&inv, &m), 0);
    for (float e : inv.m) EXPECT_EQ(e, 0.0f);
    const LckMatrix s = Sample();
    ASSERT_EQ(LckMtxInverse(&inv, &s), 1);
    LckMatrix product;
    LckMtxMul(&product, &s, &inv);
    ExpectNear(product, *LckMtxIdentityConst(), 1e-5f);
}

TEST(LckMatrixTest, AxisOutsideZeroToTwo) {
    const LckMatrix m = Sample();
    // Index 3 would land on the translation, yet it is refused like -1 and 100: reading gives four
    // zeros and writing changes nothing.
    for (int32_t i : {3, -1, 100}) {
        LckVec3 v = {9.0f, 9.0f, 9.0f, 9.0f};
        LckMtxGetAxis(&v, &m, i);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.w, 0.0f);
        LckMatrix copy = m;
        LckMtxSetAxis(&copy, i, &v);
        EXPECT_TRUE(Same(&copy, &m, sizeof m));
    }
    LckVec3 v;
    LckMtxGetAxis(&v, &m, 1);
    EXPECT_EQ(v.x, m.m[4]);
    EXPECT_EQ(v.z, m.m[6]);
    EXPECT_EQ(v.w, 0.0f);
    // The row comes first and the column second: 3 * 4 + 1 = 13, the y of the translation.
    EXPECT_EQ(LckMtxGetElement(&m, 1, 3), m.m[13]);
}

TEST(LckMatrixTest, TransposeRotationKeepsTranslation) {
    const LckMatrix m = Sample();
    LckMatrix t;
    LckMtxTransposeRotation(&t, &m);
    EXPECT_EQ(t.m[1], m.m[4]);
    EXPECT_EQ(t.m[8], m.m[2]);
    EXPECT_EQ(t.m[12], m.m[12]);
    EXPECT_EQ(t.m[14], m.m[14]);
    // A second transpose restores the original bytes, provided the in-place form saves one element
    // of each pair before overwriting it.
    LckMtxTransposeRotation(&t, nullptr);
    EXPECT_TRUE(Same(&t, &m, sizeof m));
}

// The effect data's quaternion signs: about X and Y they agree with the
// rotation matrices, about Z the turn is mirrored.
TEST(LckQuatTest, MatrixSignsFollowTheDataConvention) {
    struct Case {
        LckAngles angles;
        void (*rotate)(LckMatrix*, int32_t, const LckMatrix*);
        int32_t angle;
    };
    const Case cases[] = {{{6000, 0, 0, 0}, LckMtxRotateX, 6000},
                          {{0, -9000, 0, 0}, LckMtxRotateY, -9000},
                          {{0, 0, 4000, 0}, LckMtxRotateZ, -4000}};
    for (const Case& c : cases) {
        LckQuat q;
        LckQuatFromEuler16(&q, &c.angles);
        LckMatrix fromQuat, expected;
        LckMtxFromQuat(&fromQuat, &q);
        // expected is uninitialised, so the identity is passed as the source instead of null.
        c.rotate(&expected, c.angle, LckMtxIdentityConst());
        ExpectNear(fromQuat, expected, 1e-4f);
    }
}

// Quaternion -> matrix -> Euler angles: the angles rebuild the matrix, and
// a turn about X or Y comes back within one unit.
TEST(LckQuatTest, EulerRoundTripsWithinOneUnit) {
    const LckAngles cases[] = {{1000, 0, 0, 0},       {0, 2000, 0, 0},      {0, 0, 3000, 0},
                               {1000, 2000, 3000, 0}, {-5000, 7000, -9000, 0},
                               {12000, -15000, 400, 0}};
    for (const LckAngles& a : cases) {
        SCOPED_TRACE(testing::Message() << a.x << " " << a.y << " " << a.z);
        LckQuat q;
        LckQuatFromEuler16(&q, &a);
        LckAngles e;
        LckQuatToEuler16(&e, &q);
        EXPECT_EQ(e.w, 0);
        LckMatrix fromQuat, rebuilt;
        LckMtxFromQuat(&fromQuat, &q);
        LckMtxRotateVec(&rebuilt, &e, LckMtxIdentityConst());
        // One unit is about 9.6e-5 rad, so an error of up to one unit in each of three angles
        // stays below 4e-4.
        ExpectNear(rebuilt, fromQuat, 4e-4f);
        // Other cases are judged by their matrix alone: with Z mirrored, a turn of 3000 about Z
        // comes back with the opposite sign.
        if (a.z == 0 && (a.x == 0 || a.y == 0)) {
            EXPECT_LE(std::abs(e.x - a.x), 1);
            EXPECT_LE(std::abs(e.y - a.y), 1);
            EXPECT_EQ(e.z, 0);
        }
    }
}

TEST(LckQuatTest, ProductsAndAxisAngle) {
    LckQuat q;
    LckQuatFromAxisAngleXyz(&q, 0.0f, 2.0f, 0.0f, 0x4000);  // axis need not be unit length
    // A quaternion holds the sine and cosine of half the angle, here 45 degrees, hence the two
    // equal values.
    EXPECT_NEAR(q.y, 0.70710677f, 1e-5f);
    EXPECT_NEAR(q.w, 0.70710677f, 1e-5f);
    LckQuat c, product;
    LckQuatConjugate(&c, &q);
    LckQuatMul(&product, &q, &c);
    EXPECT_NEAR(product.x, 0.0f, 1e-6f);
    EXPECT_NEAR(product.y, 0.0f, 1e-6f);
    EXPECT_NEAR(product.w, 1.0f, 1e-6f);
    // q is destination and operand at once, so the product must be complete before any component
    // is stored.
    LckQuatMulBy(&q, &q);  // two quarter turns: a half turn about Y
    EXPECT_NEAR(q.y, 1.0f, 1e-5f);
    EXPECT_NEAR(q.w, 0.0f, 1e-5f);
    // A zero axis cannot be scaled to unit length. x must come out 0 and not NaN, while w still
    // gets the half-angle cosine.
    LckQuatFromAxisAngleXyz(&q, 0.0f, 0.0f, 0.0f, 0x4000);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_NEAR(q.w, 0.70710677f, 1e-5f);
}

TEST(LckQuatTest, DirectionAngles) {
    struct Case {
        float dx, dy, dz;
        int32_t pitch, yaw;
    };
    // Yaw turns from +z toward +x, and looking up gives a negative pitch. Fractions are dropped,
    // so a right angle reads 16383 and a half turn 32767.
    const Case cases[] = {{0.0f, 0.0f, 1.0f, 0, 0},
                          {1.0f, 0.0f, 0.0f, 0, 16383},
                          {0.0f, 1.0f, 0.0f, -16383, 0},
                          {0.0f, 0.0f, -1.0f, 0, 32767}};
    for (const Case& c : cases) {
        LckAngles a = {9, 9, 9, 9};
        LckDirToAngles(&a, c.dx, c.dy, c.dz);
        EXPECT_EQ(a.x, c.pitch);
        EXPECT_EQ(a.y, c.yaw);
        EXPECT_EQ(a.z, 0);
    }
    const LckVec3 from = {1.0f, 1.0f, 1.0f, 0.0f}, to = {2.0f, 1.0f, 1.0f, 0.0f};
    LckAngles a;
    // The direction is to minus from, (1, 0, 0), which matches the second case above; the reverse
    // would give a negative yaw.
    LckLookAngles(&a, &from, &to);
    EXPECT_EQ(a.y, 16383);
}

}  // namespace
