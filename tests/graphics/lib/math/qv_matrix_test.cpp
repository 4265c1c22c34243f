/*
 * Checks products, element access, transforms and inverses of 16-float matrices stored by columns,
 * with the translation in elements 12 to 14. Expected values come from reference helpers, from
 * numbers written out by hand, or from a second function under test. Many cases run again with the
 * output aliasing an input, which fails if a function overwrites an element it still has to read.
 * A tolerance of zero marks results that must match exactly, while the others allow for float
 * rounding.
 */
#include "graphics/lib/math/qv_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/graphics/lib/math/qv_math_test_util.h"

namespace {

using qvtest::MatrixNear;
using qvtest::Mul;
using qvtest::RefRot;
using qvtest::RefScaling;
using qvtest::RefTranslation;
using qvtest::SampleAffine;
using qvtest::Transformed;
using qvtest::VecNear;

TEST(QvMatrixProduct, MultiplyIsAThenBAppliedFirst) {
    const QvMatrix a = SampleAffine();
    const QvMatrix b = Mul(RefTranslation(-1.0f, 4.0f, 0.5f), RefRot(1, 0x3000));
    QvMatrix ab, ba;
    qvMtxMultiply(&ab, &a, &b);
    qvMtxMultiply(&ba, &b, &a);
    EXPECT_TRUE(MatrixNear(ab, Mul(a, b), 1e-5f));
    EXPECT_TRUE(MatrixNear(ba, Mul(b, a), 1e-5f));
    // The two orders must differ clearly here, otherwise swapped operands would pass the checks
    // above.
    EXPECT_FALSE(MatrixNear(ab, ba, 1e-3f));

    // (a * b) * p == a * (b * p)
    const QvVector p = {1.0f, -2.0f, 3.0f};
    EXPECT_TRUE(VecNear(Transformed(ab, p), Transformed(a, Transformed(b, p)), 1e-4f));
}

TEST(QvMatrixProduct, MultiplyInPlaceMatchesSeparateOperands) {
    const QvMatrix a = SampleAffine();
    const QvMatrix b = Mul(RefTranslation(2.0f, 0.0f, -1.0f), RefRot(2, -0x0800));
    QvMatrix expected;
    qvMtxMultiply(&expected, &a, &b);

    // The output aliases the first operand, then the second, then both. The match is exact because
    // aliasing may change when elements are read, but not the arithmetic.
    QvMatrix m = a;
    qvMtxMultiply(&m, &m, &b);
    EXPECT_TRUE(MatrixNear(m, expected, 0.0f));
    m = b;
    qvMtxMultiply(&m, &a, &m);
    EXPECT_TRUE(MatrixNear(m, expected, 0.0f));

    QvMatrix sq;
    qvMtxMultiply(&sq, &a, &a);
    m = a;
    qvMtxMultiply(&m, &m, &m);
    EXPECT_TRUE(MatrixNear(m, sq, 0.0f));
}

TEST(QvMatrixProduct, MultiplyTreatsOperandsAsAffine) {
    QvMatrix a = SampleAffine(), b = RefRot(0, 0x1000);
    const QvMatrix cleanA = a, cleanB = b;
    // Elements 3, 7, 11 and 15 form the fourth row, which is 0, 0, 0, 1 in an affine matrix.
    // Whatever the operands hold there must not reach the result.
    a.m[3] = 5.0f, a.m[7] = -1.0f, a.m[11] = 2.0f, a.m[15] = 9.0f;
    b.m[3] = 3.0f, b.m[15] = 0.0f;
    QvMatrix r, expected;
    qvMtxMultiply(&r, &a, &b);
    qvMtxMultiply(&expected, &cleanA, &cleanB);
    EXPECT_TRUE(MatrixNear(r, expected, 0.0f));
    EXPECT_EQ(r.m[3], 0.0f);
    EXPECT_EQ(r.m[7], 0.0f);
    EXPECT_EQ(r.m[11], 0.0f);
    EXPECT_EQ(r.m[15], 1.0f);
}

TEST(QvMatrixProduct, ConcatAppliesItsFirstOperandFirst) {
    const QvMatrix t = RefTranslation(1.0f, 0.0f, 0.0f);
    const QvMatrix rz = RefRot(2, 0x4000);
    const QvVector origin = {0, 0, 0};

    QvMatrix c;
    // The origin moves to (1, 0, 0) and the quarter turn about z then carries it to (0, 1, 0).
    qvMtxConcat(&c, &t, &rz);  // translate, then rotate
    EXPECT_TRUE(VecNear(Transformed(c, origin), {0, 1, 0}, 1e-6f));
    // In this order the rotation leaves the origin where it is, so only the translation shows.
    qvMtxMultiply(&c, &t, &rz);  // rotate, then translate
    EXPECT_TRUE(VecNear(Transformed(c, origin), {1, 0, 0}, 1e-6f));

    // Fourth rows of the operands are ignored.
    QvMatrix dirtyT = t, dirtyR = rz;
    dirtyT.m[3] = 4.0f, dirtyT.m[15] = 0.0f;
    dirtyR.m[11] = -3.0f;
    qvMtxConcat(&c, &dirtyT, &dirtyR);
    // The reference has its operands reversed because concatenating t and rz equals multiplying rz
    // by t.
    EXPECT_TRUE(MatrixNear(c, Mul(rz, t), 1e-6f));
    EXPECT_EQ(dirtyT.m[3], 4.0f);  // inputs untouched

    QvMatrix self = t;
    qvMtxConcat(&self, &self, &rz);
    EXPECT_TRUE(MatrixNear(self, Mul(rz, t), 1e-6f));
}

TEST(QvMatrixProduct, ProjectionProductReadsOnlyProjectionElements) {
    QvMatrix p{};
    // Elements 0, 5 and 10 to 15 are the ones the product may read. The other eight stay zero in
    // p, so the full reference product gives the same answer.
    p.m[0] = 1.5f, p.m[5] = 2.0f, p.m[10] = -0.25f, p.m[11] = -1.0f, p.m[14] = -0.75f;
    p.m[12] = 0.1f, p.m[13] = -0.2f, p.m[15] = 0.5f;
    const QvMatrix m = SampleAffine();
    QvMatrix expected = Mul(p, m);

    QvMatrix noisy = p;  // elements outside the projection shape are ignored
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9}) noisy.m[i] = 100.0f + float(i);
    QvMatrix r;
    qvMtxMultiplyProjection(&r, &noisy, &m);
    EXPECT_TRUE(MatrixNear(r, expected, 1e-5f));

    QvMatrix self = m;
    // Here the output aliases the affine operand, so its columns must be read before they are
    // replaced.
    qvMtxMultiplyProjection(&self, &p, &self);
    EXPECT_TRUE(MatrixNear(self, expected, 1e-5f));
}

TEST(QvMatrixElements, AddSubFillCopyIdentity) {
    const QvMatrix a = SampleAffine();
    QvMatrix b, r;
    qvMtxFill(&b, 2.0f);
    qvMtxAdd(&r, &a, &b);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(r.m[i], a.m[i] + 2.0f);
    // Adding 2 and taking it away again restores a only up to rounding, hence the small tolerance.
    qvMtxSub(&r, &r, &b);
    EXPECT_TRUE(MatrixNear(r, a, 1e-6f));

    qvMtxCopy(&r, &a);
    EXPECT_TRUE(MatrixNear(r, a, 0.0f));
    // Clearing r first keeps the next check from passing on values left by the previous copy.
    qvMtxFill(&r, 0.0f);
    qvMtxCopyC(&r, &a);
    EXPECT_TRUE(MatrixNear(r, a, 0.0f));
    qvMtxIdentity(&r);
    EXPECT_TRUE(MatrixNear(r, kQvMtxIdentity, 0.0f));
    qvMtxFill(&r, 3.0f);
    qvMtxIdentityC(&r);
    EXPECT_TRUE(MatrixNear(r, kQvMtxIdentity, 0.0f));
}

TEST(QvMatrixElements, RotationAndTranslationParts) {
    QvMatrix src;
    // Numbering the elements 1 to 16 gives each position its own value, and the -1 fill marks what
    // a call left untouched. The split falls at element 12, so the rotation part includes
    // fourth-row elements 3, 7 and 11, and the translation part includes element 15.
    for (int i = 0; i < 16; ++i) src.m[i] = float(i + 1);
    QvMatrix m;
    qvMtxFill(&m, -1.0f);
    qvMtxCopyRotation(&m, &src);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i < 12 ? src.m[i] : -1.0f) << i;
    qvMtxFill(&m, -1.0f);
    qvMtxCopyTranslation(&m, &src);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i >= 12 ? src.m[i] : -1.0f) << i;

    m = src;
    qvMtxResetRotation(&m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i < 12 ? kQvMtxIdentity.m[i] : src.m[i]) << i;
    m = src;
    qvMtxResetTranslation(&m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i >= 12 ? kQvMtxIdentity.m[i] : src.m[i]) << i;

    QvVector t;
    qvMtxGetTranslation(&t, &src);
    EXPECT_TRUE(VecNear(t, {13, 14, 15}, 0.0f));
    qvPointFromMatrix(&t, &src);
    EXPECT_TRUE(VecNear(t, {13, 14, 15}, 0.0f));

    const QvVector v = {-1, -2, -3};
    m = src;
    // The two setters differ in element 15: this one keeps the old 16, while qvMtxSetTranslation
    // stores 1 there.
    qvMtxSetTranslationC(&m, &v);
    EXPECT_EQ(m.m[12], -1.0f);
    EXPECT_EQ(m.m[14], -3.0f);
    EXPECT_EQ(m.m[15], 16.0f);
    qvMtxSetTranslation(&m, &v);
    EXPECT_EQ(m.m[15], 1.0f);
}

TEST(QvMatrixElements, ColumnsAndRows) {
    QvMatrix m;
    // Each element holds its own index, so column c starts at 4 * c and row r steps by 4. Row 1
    // reads 1, 5, 9; the 13 that follows is not returned, as w comes back as 0.
    for (int i = 0; i < 16; ++i) m.m[i] = float(i);
    const struct {
        int index;
        QvVector column, row;
    } cases[] = {
        {0, {0, 1, 2}, {0, 4, 8}},
        {1, {4, 5, 6}, {1, 5, 9}},
        {2, {8, 9, 10}, {2, 6, 10}},
        {3, {12, 13, 14}, {3, 7, 11}},
    };
    for (const auto& c : cases) {
        QvVector4 out = {9, 9, 9, 9};
        qvMtxGetColumn(&out, &m, c.index);
        EXPECT_TRUE(VecNear({out.x, out.y, out.z}, c.column, 0.0f)) << c.index;
        EXPECT_EQ(out.w, 0.0f);
        // Putting 9 back into w makes sure the zero checked below was written by the row getter.
        out.w = 9;
        qvMtxGetRow(&out, &m, c.index);
        EXPECT_TRUE(VecNear({out.x, out.y, out.z}, c.row, 0.0f)) << c.index;
        EXPECT_EQ(out.w, 0.0f);
    }

    const QvVector v = {-1, -2, -3};
    QvMatrix w = m;
    qvMtxSetColumn(&w, 1, &v);
    EXPECT_EQ(w.m[4], -1.0f);
    EXPECT_EQ(w.m[6], -3.0f);
    // A column write covers three elements and leaves the fourth-row entry; likewise the row write
    // below leaves the translation entry, element 14.
    EXPECT_EQ(w.m[7], 7.0f);
    w = m;
    qvMtxSetRow(&w, 2, &v);
    EXPECT_EQ(w.m[2], -1.0f);
    EXPECT_EQ(w.m[6], -2.0f);
    EXPECT_EQ(w.m[10], -3.0f);
    EXPECT_EQ(w.m[14], 14.0f);

    // Indexes outside 0..3 touch nothing.
    w = m;
    QvVector4 out = {9, 9, 9, 9};
    // The values -1 and 4 sit just outside the valid range on either side, which catches an
    // off-by-one bound.
    for (int bad : {-1, 4, 1000}) {
        qvMtxGetColumn(&out, &w, bad);
        qvMtxGetRow(&out, &w, bad);
        qvMtxSetColumn(&w, bad, &v);
        qvMtxSetRow(&w, bad, &v);
    }
    EXPECT_EQ(out.x, 9.0f);
    EXPECT_TRUE(MatrixNear(w, m, 0.0f));
}

TEST(QvMatrixElements, TransposeRotation) {
    QvMatrix m;
    for (int i = 0; i < 16; ++i) m.m[i] = float(i + 1);
    QvMatrix t;
    qvMtxTransposeRotation(&t, &m);
    // Only the 3x3 part is transposed. The translation 13, 14, 15 and the old fourth row are
    // dropped in favour of identity values.
    const float expected[16] = {1, 5, 9, 0, 2, 6, 10, 0, 3, 7, 11, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(t.m[i], expected[i]) << i;
    // In place, mirrored elements must be exchanged: positions 1 and 4 hold 2 and 5, and a plain
    // copy loop would lose one of them.
    qvMtxTransposeRotation(&m, &m);
    EXPECT_TRUE(MatrixNear(m, t, 0.0f));
}

TEST(QvMatrixTransform, PointsAndVectors) {
    const QvMatrix m = SampleAffine();
    const QvVector p = {1.0f, 2.0f, -3.0f};
    // With w = 1 the reference includes the translation; with w = 0 it leaves only the rotation
    // and scale part.
    const QvVector4 ref = qvtest::Apply(m, {p.x, p.y, p.z, 1.0f});
    const QvVector4 refDir = qvtest::Apply(m, {p.x, p.y, p.z, 0.0f});

    QvVector out;
    qvPointTransform(&out, &m, &p);
    EXPECT_TRUE(VecNear(out, {ref.x, ref.y, ref.z}, 1e-5f));
    qvPointRotate(&out, &m, &p);
    EXPECT_TRUE(VecNear(out, {refDir.x, refDir.y, refDir.z}, 1e-5f));
    out = p;
    qvPointTransform(&out, &m, &out);
    EXPECT_TRUE(VecNear(out, {ref.x, ref.y, ref.z}, 1e-5f));

    QvVector4 o4 = {0, 0, 0, 7};
    qvMtxTransformPoint(&o4, &m, &p);
    EXPECT_TRUE(VecNear({o4.x, o4.y, o4.z}, {ref.x, ref.y, ref.z}, 1e-5f));
    EXPECT_EQ(o4.w, 1.0f);
    o4.w = 7;
    // The vector form skips the translation but still stores 1 in w, so w does not tell a
    // direction from a point afterwards.
    qvMtxTransformVector(&o4, &m, &p);
    EXPECT_TRUE(VecNear({o4.x, o4.y, o4.z}, {refDir.x, refDir.y, refDir.z}, 1e-5f));
    EXPECT_EQ(o4.w, 1.0f);

    // In place on 16-byte vectors, and the array forms.
    QvVector4 arr[3] = {{p.x, p.y, p.z, 5}, {0, 0, 0, 5}, {1, 0, 0, 5}};
    QvVector4 pts[3], dirs[3];
    qvMtxTransformPoints(pts, &m, arr, 3);
    qvMtxTransformVectors(dirs, &m, arr, 3);
    EXPECT_TRUE(VecNear({pts[0].x, pts[0].y, pts[0].z}, {ref.x, ref.y, ref.z}, 1e-5f));
    // The origin lands exactly on the translation, and below, the unit x direction lands exactly
    // on the first column.
    EXPECT_TRUE(VecNear({pts[1].x, pts[1].y, pts[1].z}, {m.m[12], m.m[13], m.m[14]}, 0.0f));
    EXPECT_TRUE(VecNear({dirs[2].x, dirs[2].y, dirs[2].z}, {m.m[0], m.m[1], m.m[2]}, 0.0f));
    EXPECT_TRUE(VecNear({dirs[1].x, dirs[1].y, dirs[1].z}, {0, 0, 0}, 0.0f));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pts[i].w + dirs[i].w, 2.0f);
    qvMtxTransformPoint(&arr[0], &m, &arr[0]);
    EXPECT_TRUE(VecNear({arr[0].x, arr[0].y, arr[0].z}, {ref.x, ref.y, ref.z}, 1e-5f));

    // Both box entries pass through the 3x3 part alone, so the unit z vector becomes the third
    // column with no translation added.
    QvVector box[2] = {p, {0, 0, 1}};
    qvBoxTransform(box, &m);
    EXPECT_TRUE(VecNear(box[0], {refDir.x, refDir.y, refDir.z}, 1e-5f));
    EXPECT_TRUE(VecNear(box[1], {m.m[8], m.m[9], m.m[10]}, 0.0f));
}

TEST(QvMatrixTransform, ProjectPointScalesXYByTheWarpedReciprocalOfW) {
    // A matrix whose w row passes the input w through: out.w = in.w.
    QvMatrix m = kQvMtxIdentity;
    m.m[12] = 1.0f;  // x += w
    // The factors follow 1 / w from w = 1 upward and 2 - w below it: 4 gives 0.25, 0.5 gives 1.5,
    // and 0 and -1 give the finite values 2 and 3. Both rules give 1 at w = 1, so the factor has
    // no jump there.
    const struct {
        float w;
        float factor;  // applied to x and y
    } cases[] = {{0.5f, 1.5f}, {4.0f, 0.25f}, {1.0f, 1.0f}, {0.0f, 2.0f}, {-1.0f, 3.0f}};
    for (const auto& c : cases) {
        const QvVector4 in = {2.0f, 3.0f, 8.0f, c.w};
        QvVector4 out;
        qvMtxProjectPoint(&out, &m, &in);
        // For w = 4 this is (2 + 4) * 0.25 = 1.5.
        EXPECT_FLOAT_EQ(out.x, (2.0f + c.w) * c.factor) << c.w;
        EXPECT_FLOAT_EQ(out.y, 3.0f * c.factor) << c.w;
        EXPECT_EQ(out.z, 8.0f) << c.w;  // never divided
        EXPECT_EQ(out.w, c.w);
    }

    // In place, the input w is read as 1.
    QvVector4 v = {2.0f, 3.0f, 8.0f, 4.0f};
    // With w taken as 1, x becomes (2 + 1) * 1 = 3; the stored 4 would have given 1.5.
    qvMtxProjectPoint(&v, &m, &v);
    EXPECT_FLOAT_EQ(v.x, 3.0f);
    EXPECT_EQ(v.w, 1.0f);

    QvVector4 many[2] = {{2, 3, 8, 0.5f}, {2, 3, 8, 4.0f}}, outs[2];
    qvMtxProjectPoints(outs, &m, many, 2);
    // With separate buffers each element's own w counts: 3 * 1.5 = 4.5 and 3 * 0.25 = 0.75.
    EXPECT_FLOAT_EQ(outs[0].y, 4.5f);
    EXPECT_FLOAT_EQ(outs[1].y, 0.75f);
}

TEST(QvMatrixInverse, AffineInverseUndoesTheMatrix) {
    const QvMatrix m = SampleAffine();
    QvMatrix inv;
    ASSERT_EQ(qvMtxInverse(&inv, &m), 1);
    EXPECT_TRUE(MatrixNear(Mul(m, inv), kQvMtxIdentity, 1e-5f));
    EXPECT_TRUE(MatrixNear(Mul(inv, m), kQvMtxIdentity, 1e-5f));
    EXPECT_EQ(inv.m[3], 0.0f);
    EXPECT_EQ(inv.m[15], 1.0f);

    QvMatrix self = m;
    // The in-place result must equal the separate one exactly, so no input may be read after it
    // has been overwritten.
    ASSERT_EQ(qvMtxInverse(&self, &self), 1);
    EXPECT_TRUE(MatrixNear(self, inv, 0.0f));
}

TEST(QvMatrixInverse, SingularMatrixGivesSixteenZeros) {
    // A zero column and a zero z scale both make the determinant 0. The NaN entry makes it NaN,
    // which does not compare equal to 0, so a plain equality test would let that matrix through.
    QvMatrix zeroColumn = SampleAffine();
    zeroColumn.m[4] = zeroColumn.m[5] = zeroColumn.m[6] = 0.0f;
    QvMatrix flat = RefScaling(1.0f, 1.0f, 0.0f);
    QvMatrix nan = kQvMtxIdentity;
    nan.m[0] = std::numeric_limits<float>::quiet_NaN();
    for (const QvMatrix& m : {zeroColumn, flat, nan}) {
        QvMatrix inv;
        // The sevens prove that a refused inversion writes its zeros rather than leaving the
        // output alone.
        qvMtxFill(&inv, 7.0f);
        EXPECT_EQ(qvMtxInverse(&inv, &m), 0);
        for (float e : inv.m) EXPECT_EQ(e, 0.0f);
    }
}

TEST(QvMatrixInverse, RigidInverseTransposes) {
    // Rotations and a translation without scale: the transpose of the 3x3 part is its inverse, so
    // the cheaper routine must agree with the general one.
    const QvMatrix m =
        Mul(RefTranslation(4.0f, -1.0f, 2.0f), Mul(RefRot(1, 0x2200), RefRot(0, 0x0700)));
    QvMatrix rigid, general;
    qvMtxInverseOrtho(&rigid, &m);
    ASSERT_EQ(qvMtxInverse(&general, &m), 1);
    EXPECT_TRUE(MatrixNear(rigid, general, 1e-5f));
    EXPECT_TRUE(VecNear(Transformed(rigid, {4.0f, -1.0f, 2.0f}), {0, 0, 0}, 1e-5f));
    // Inverting twice returns the original, and this second call also covers aliasing.
    qvMtxInverseOrtho(&rigid, &rigid);
    EXPECT_TRUE(MatrixNear(rigid, m, 1e-5f));
}

}  // namespace
