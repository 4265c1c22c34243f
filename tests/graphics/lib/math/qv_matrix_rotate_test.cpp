/*
 * Checks rotation, scale, translation and projection matrices against the double-precision
 * reference products in qvtest. Elements are stored by column, so 12 to 14 hold the translation
 * and 3, 7, 11 and 15 form the fourth row. Many calls are made twice, into a separate destination
 * and in place, because the two can treat that fourth row differently. Projection tests use a
 * fixture, since perspective also depends on a screen factor held by the view.
 */
#include "graphics/lib/math/qv_matrix_rotate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/lib/view/qv_view.h"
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

// The octant polynomial behind every rotation is good to about 4e-5; products
// with the sample matrix (scales up to 2) compound that.
constexpr float kTol = 1e-4f;
constexpr float kProductTol = 4e-4f;

// A positive quarter turn takes Y to Z about X, Z to X about Y, and X to Y about Z. The starting
// axes vary between the two forms, so together they cover both columns that a rotation changes.
TEST(QvMatrixRotate, QuarterTurnsMoveTheAxesRightHanded) {
    const struct {
        void (*rotate)(QvMatrix*, const QvMatrix*, QvAngle);
        QvVector from, to;
    } cases[] = {
        {qvMtxRotateX, {0, 1, 0}, {0, 0, 1}},   {qvMtxRotateY, {0, 0, 1}, {1, 0, 0}},
        {qvMtxRotateZ, {1, 0, 0}, {0, 1, 0}},   {qvMtxRotateXC, {0, 0, 1}, {0, -1, 0}},
        {qvMtxRotateYC, {1, 0, 0}, {0, 0, -1}}, {qvMtxRotateZC, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        QvMatrix m;
        c.rotate(&m, &kQvMtxIdentity, 0x4000);
        EXPECT_TRUE(VecNear(Transformed(m, c.from), c.to, kTol));
    }
}

// The result is base * R, so a point is rotated first and then goes through base. A pre-multiplied
// rotation would also turn base's translation and fail here.
TEST(QvMatrixRotate, PostMultipliesInTheLocalFrame) {
    const QvMatrix base = SampleAffine();
    const QvAngle angles[] = {0x0123, 0x4000, -0x2345, 0x9000};
    struct Form {
        int axis;
        void (*rotate)(QvMatrix*, const QvMatrix*, QvAngle);
        void (*self)(QvMatrix*, QvAngle);
    };
    const Form forms[] = {{0, qvMtxRotateX, qvMtxRotateXSelf},
                          {1, qvMtxRotateY, qvMtxRotateYSelf},
                          {2, qvMtxRotateZ, qvMtxRotateZSelf}};
    for (const Form& f : forms) {
        for (QvAngle a : angles) {
            const QvMatrix expected = Mul(base, RefRot(f.axis, a));
            QvMatrix m;
            f.rotate(&m, &base, a);
            EXPECT_TRUE(MatrixNear(m, expected, kProductTol)) << f.axis << " " << a;
            // The self form overwrites its matrix, which still holds the previous result, so it is
            // reloaded from base.
            m = base;
            f.self(&m, a);
            EXPECT_TRUE(MatrixNear(m, expected, kProductTol)) << f.axis << " " << a;
        }
    }
}

TEST(QvMatrixRotate, RadianAndSineCosineFormsAgree) {
    const QvMatrix base = SampleAffine();
    const QvAngle a = 0x1800;
    // 0x1800 is 6144 units, or 6144 * 2 * pi / 65536 = 0.5890486 radians. The extra 1e-6 is about
    // 0.01 unit, enough to keep float rounding from landing just under 6144 and truncating to
    // 6143.
    const float rad = 0.5890486f + 1e-6f;  // 0x1800 units and a little more: truncates to 0x1800
    float s, c;
    qvSinCosCore(a, &s, &c);
    struct Form {
        void (*angle)(QvMatrix*, const QvMatrix*, QvAngle);
        void (*radians)(QvMatrix*, const QvMatrix*, float);
        void (*sinCos)(QvMatrix*, const QvMatrix*, float, float);
    };
    const Form forms[] = {{qvMtxRotateX, qvMtxRotateXRad, qvMtxRotateXSinCos},
                          {qvMtxRotateY, qvMtxRotateYRad, qvMtxRotateYSinCos},
                          {qvMtxRotateZ, qvMtxRotateZRad, qvMtxRotateZSinCos}};
    for (const Form& f : forms) {
        QvMatrix byAngle, byRad, bySinCos;
        f.angle(&byAngle, &base, a);
        f.radians(&byRad, &base, rad);
        f.sinCos(&bySinCos, &base, s, c);
        // Zero tolerance asks for identical elements: the three forms must end up with the same
        // sine and cosine and do the same arithmetic.
        EXPECT_TRUE(MatrixNear(byRad, byAngle, 0.0f));
        EXPECT_TRUE(MatrixNear(bySinCos, byAngle, 0.0f));
    }
}

TEST(QvMatrixRotate, ZeroAngleCopiesAndFreshDestinationGetsAffineRow) {
    QvMatrix src = SampleAffine();
    src.m[3] = 0.25f, src.m[15] = 2.0f;  // a non-affine fourth row
    QvMatrix dst;
    // The fill value marks elements that the call fails to write.
    qvMtxFill(&dst, 9.0f);
    // A zero angle copies the source whole, including its 0.25 and 2 in the fourth row, unlike the
    // non-zero rotation below.
    qvMtxRotateXC(&dst, &src, 0);
    EXPECT_TRUE(MatrixNear(dst, src, 0.0f));

    qvMtxFill(&dst, 9.0f);
    // A turn about Y mixes columns 0 and 2. Columns 1 and 3 keep their first three elements, while
    // the fourth row becomes 0, 0, 0, 1 whatever the source held there.
    qvMtxRotateYC(&dst, &src, 0x1000);
    EXPECT_EQ(dst.m[3], 0.0f);
    EXPECT_EQ(dst.m[7], 0.0f);
    EXPECT_EQ(dst.m[11], 0.0f);
    EXPECT_EQ(dst.m[15], 1.0f);
    for (int i : {4, 5, 6, 12, 13, 14}) EXPECT_EQ(dst.m[i], src.m[i]) << i;  // untouched

    QvMatrix self = src;
    qvMtxRotateZC(&self, &self, 0x1000);
    EXPECT_EQ(self.m[3], 0.25f);  // in place the fourth row stays
    EXPECT_EQ(self.m[15], 2.0f);
}

struct Triple {
    QvAngle x, y, z;
};
// The zeros matter as much as the general angles: there are triples with one, two and three zero
// angles, which exercise the zero-angle case within a combined rotation.
const Triple kTriples[] = {
    {0x1000, 0x0800, 0x2000}, {-0x3000, 0x1234, 0x7000}, {0, 0x2000, 0},
    {0x4000, 0, -0x4000},     {0x0100, -0x3F00, 0x0200}, {0, 0, 0},
};

TEST(QvMatrixRotate, ThreeAxisOrdersMultiplyInTheirNamedOrder) {
    const QvMatrix base = SampleAffine();
    for (const Triple& t : kTriples) {
        const QvMatrix rx = RefRot(0, t.x), ry = RefRot(1, t.y), rz = RefRot(2, t.z);
        // The name reads left to right as the matrix product, so ZYX is Rz * Ry * Rx and a point
        // is turned about X first. YXZ turns it about Z first.
        const QvMatrix zyx = Mul(rz, Mul(ry, rx));
        const QvMatrix yzx = Mul(ry, Mul(rz, rx));
        const QvMatrix yxz = Mul(ry, Mul(rx, rz));
        QvMatrix m;

        qvMtxRotationZYX(&m, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(m, zyx, kProductTol));
        qvMtxRotationYZX(&m, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(m, yzx, kProductTol));
        qvMtxRotationYXZ(&m, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(m, yxz, kProductTol));

        const QvMatrix bZYX = Mul(base, zyx), bYZX = Mul(base, yzx), bYXZ = Mul(base, yxz);
        qvMtxRotateZYX(&m, &base, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(m, bZYX, kProductTol));
        qvMtxRotateZYXC(&m, &base, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(m, bZYX, kProductTol));
        m = base;
        qvMtxRotateZYXSelf(&m, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(m, bZYX, kProductTol));
        qvMtxRotateYZXC(&m, &base, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(m, bYZX, kProductTol));
        qvMtxRotateYXZ(&m, &base, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(m, bYXZ, kProductTol));
        qvMtxRotateYXZC(&m, &base, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(m, bYXZ, kProductTol));
        m = base;
        qvMtxRotateYXZSelf(&m, t.x, t.y, t.z);
        EXPECT_TRUE(MatrixNear(m, bYXZ, kProductTol));

        // Radian forms truncate to the same units.
        const float k = 1.0f / kQvRadToAngle;
        // Aims half a unit beyond the angle, away from zero, so truncation returns exactly the
        // wanted value: 0x1000 becomes 4096.5 and truncates to 4096, and -0x3000 becomes -12288.5
        // and truncates to -12288.
        auto rad = [k](QvAngle a) {
            return a == 0 ? 0.0f : (float(a) + (a > 0 ? 0.5f : -0.5f)) * k;
        };
        qvMtxRotateZYXRad(&m, &base, rad(t.x), rad(t.y), rad(t.z));
        EXPECT_TRUE(MatrixNear(m, bZYX, kProductTol));
        m = base;
        qvMtxRotateYXZRadSelf(&m, rad(t.x), rad(t.y), rad(t.z));
        EXPECT_TRUE(MatrixNear(m, bYXZ, kProductTol));
    }
    // The orders differ for a general triple.
    QvMatrix a, b;
    // Guards the loop above: if these orders agreed within the tolerance, it could not tell a
    // wrong order from a right one.
    qvMtxRotationZYX(&a, 0x1000, 0x0800, 0x2000);
    qvMtxRotationYXZ(&b, 0x1000, 0x0800, 0x2000);
    EXPECT_FALSE(MatrixNear(a, b, 1e-2f));
}

// Rodrigues' formula in double precision.
QvMatrix RefAxis(double x, double y, double z, double units) {
    // The axis may have any length except zero, which would divide by zero here. That is why the
    // zero-axis check in the test below uses a scaling matrix as its reference instead.
    const double len = std::sqrt(x * x + y * y + z * z);
    x /= len, y /= len, z /= len;
    const double a = qvtest::UnitsToRad(units), s = std::sin(a), c = std::cos(a), t = 1 - c;
    // Each group of four values is a column, not a row, so s * z in the second place is element 1,
    // as in a Z rotation.
    return {{float(t * x * x + c), float(t * x * y + s * z), float(t * x * z - s * y), 0,
             float(t * x * y - s * z), float(t * y * y + c), float(t * y * z + s * x), 0,
             float(t * x * z + s * y), float(t * y * z - s * x), float(t * z * z + c), 0, 0, 0, 0,
             1}};
}

// Two of the axes, (0, 0, 2) and (-3, 0.5, 2), are clearly not unit length, so the function has to
// normalise. 0x5555 is almost 120 degrees, which about (1, 1, 1) carries X to Y, Y to Z and Z to
// X.
TEST(QvMatrixRotate, AxisRotation) {
    const struct {
        float x, y, z;
        QvAngle a;
    } cases[] = {{0, 0, 2, 0x4000}, {1, 1, 1, 0x5555}, {-3, 0.5f, 2, -0x1234}, {0, 1, 0, 0x8000}};
    const QvMatrix base = SampleAffine();
    for (const auto& c : cases) {
        const QvMatrix ref = RefAxis(c.x, c.y, c.z, c.a);
        QvMatrix m;
        qvMtxRotationAxis(&m, c.x, c.y, c.z, c.a);
        EXPECT_TRUE(MatrixNear(m, ref, kTol));
        // The axis itself stays put.
        const QvVector axis = {c.x, c.y, c.z};
        // The error grows with the length of the vector, and the longest axis here is about 3.6,
        // hence the wider tolerance.
        EXPECT_TRUE(VecNear(Transformed(m, axis), axis, 3 * kTol));
        qvMtxRotateAxis(&m, &base, c.x, c.y, c.z, c.a);
        EXPECT_TRUE(MatrixNear(m, Mul(base, ref), kProductTol));
    }
    // Z axis by a quarter turn is Rz.
    QvMatrix m, rz;
    qvMtxRotationAxis(&m, 0, 0, 5, 0x4000);
    qvMtxRotationZ(&rz, 0x4000);
    EXPECT_TRUE(MatrixNear(m, rz, 1e-6f));
    // A zero axis stays finite: cos(a) times the identity 3x3.
    qvMtxRotationAxis(&m, 0, 0, 0, 0x2000);
    EXPECT_TRUE(MatrixNear(m, RefScaling(0.70710677f, 0.70710677f, 0.70710677f), kTol));
}

// The builders take no source, so they must write all 16 elements. Filling with 9 beforehand
// exposes any that they leave out.
TEST(QvMatrixBuild, ElementaryMatrices) {
    QvMatrix m;
    qvMtxFill(&m, 9.0f);
    qvMtxRotationX(&m, 0x1234);
    EXPECT_TRUE(MatrixNear(m, RefRot(0, 0x1234), kTol));
    qvMtxFill(&m, 9.0f);
    qvMtxRotationY(&m, -0x1234);
    EXPECT_TRUE(MatrixNear(m, RefRot(1, -0x1234), kTol));
    qvMtxFill(&m, 9.0f);
    qvMtxRotationZ(&m, 0x9876);
    EXPECT_TRUE(MatrixNear(m, RefRot(2, 0x9876), kTol));
    qvMtxRotationZ(&m, 0);
    EXPECT_TRUE(MatrixNear(m, kQvMtxIdentity, 0.0f));

    // 0.6 and 0.8 satisfy s * s + c * c = 1, and since the SinCos builders store them as given the
    // comparison can be exact.
    const float s = 0.6f, c = 0.8f;
    QvMatrix e = kQvMtxIdentity;
    qvMtxFill(&m, 9.0f);
    qvMtxRotationXSinCos(&m, s, c);
    e.m[5] = c, e.m[6] = s, e.m[9] = -s, e.m[10] = c;
    EXPECT_TRUE(MatrixNear(m, e, 0.0f));
    e = kQvMtxIdentity;
    // Without a refill, m still has the X rotation's 0.6 and -0.6 in elements 6 and 9, so this
    // also checks that stale values are cleared.
    qvMtxRotationYSinCos(&m, s, c);
    e.m[0] = c, e.m[2] = -s, e.m[8] = s, e.m[10] = c;
    EXPECT_TRUE(MatrixNear(m, e, 0.0f));
    e = kQvMtxIdentity;
    qvMtxRotationZSinCos(&m, s, c);
    e.m[0] = c, e.m[1] = s, e.m[4] = -s, e.m[5] = c;
    EXPECT_TRUE(MatrixNear(m, e, 0.0f));

    qvMtxFill(&m, 9.0f);
    qvMtxScaling(&m, 2, 3, 4);
    EXPECT_TRUE(MatrixNear(m, RefScaling(2, 3, 4), 0.0f));
    qvMtxFill(&m, 9.0f);
    qvMtxTranslation(&m, 2, 3, 4);
    EXPECT_TRUE(MatrixNear(m, RefTranslation(2, 3, 4), 0.0f));
}

TEST(QvMatrixRotate, ScaleAndTranslatePostMultiply) {
    QvMatrix src = SampleAffine();
    src.m[3] = 0.5f, src.m[15] = 3.0f;
    // The same matrix with an affine fourth row: the expected results are built from it where an
    // operation replaces the row instead of carrying it over.
    QvMatrix clean = src;
    clean.m[3] = 0.0f, clean.m[15] = 1.0f;

    QvMatrix m;
    qvMtxScale(&m, &src, 2, -1, 0.5f);
    EXPECT_TRUE(MatrixNear(m, Mul(clean, RefScaling(2, -1, 0.5f)), 1e-6f));
    m = src;
    // In place, element 3 is cleared but element 15 keeps its 3, whereas the separate destination
    // above received a 1 there.
    qvMtxScale(&m, &m, 2, -1, 0.5f);
    EXPECT_EQ(m.m[3], 0.0f);
    EXPECT_EQ(m.m[15], 3.0f);  // in place element 15 stays

    const QvVector v = {1, -2, 0.5f};
    // Post-multiplying sends the offset through the matrix: the new translation is the 3x3 part
    // times v, plus the old translation.
    const QvMatrix moved = Mul(clean, RefTranslation(1, -2, 0.5f));
    qvMtxTranslate(&m, &clean, &v);
    EXPECT_TRUE(MatrixNear(m, moved, 1e-5f));
    qvMtxTranslate(&m, &src, &v);
    EXPECT_EQ(m.m[3], 0.5f);  // elements 0-11 copied as they are
    EXPECT_EQ(m.m[15], 1.0f);
    // Given the same source, this form must match the affine result, so element 3 becomes 0, while
    // qvMtxTranslate above passed the 0.5 through.
    qvMtxTranslateXYZ(&m, &src, 1, -2, 0.5f);
    EXPECT_TRUE(MatrixNear(m, moved, 1e-5f));
    m = clean;
    qvMtxTranslateSelf(&m, &v);
    EXPECT_TRUE(MatrixNear(m, moved, 1e-5f));
    m = clean;
    qvMtxTranslateXYZ(&m, &m, 1, -2, 0.5f);
    EXPECT_TRUE(MatrixNear(m, moved, 1e-5f));
}

TEST(QvMatrixRotate, PreMultipliedFormsActInTheParentFrame) {
    QvMatrix src = SampleAffine();
    src.m[7] = 0.25f;  // a fourth row that the pre-forms carry along
    QvMatrix m;
    // With a fourth row present, pre-translation changes more than column 3. In column 1 the 0.25
    // adds 1 * 0.25, 2 * 0.25 and 3 * 0.25 to elements 4, 5 and 6; adding the offset to elements
    // 12 to 14 alone would fail.
    qvMtxPreTranslate(&m, 1, 2, 3, &src);
    EXPECT_TRUE(MatrixNear(m, Mul(RefTranslation(1, 2, 3), src), 1e-5f));
    qvMtxPreScale(&m, 2, 3, -1, &src);
    EXPECT_TRUE(MatrixNear(m, Mul(RefScaling(2, 3, -1), src), 1e-5f));
    m = src;
    qvMtxPreTranslate(&m, 1, 2, 3, &m);
    EXPECT_TRUE(MatrixNear(m, Mul(RefTranslation(1, 2, 3), src), 1e-5f));
}

// Holds the view's screen factor at 1 so that projections depend on their arguments alone. The old
// value is put back in TearDown, which runs even after a fatal failure, so a test may set the
// factor freely.
class QvProjection : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qvViewGetScreenFactor();
        qvViewSetScreenFactorValue(1.0f);
    }
    void TearDown() override { qvViewSetScreenFactorValue(saved_); }

    // Normalised device coordinates of an eye-space point.
    static QvVector4 Ndc(const QvMatrix& p, float x, float y, float z) {
        QvVector4 c = qvtest::Apply(p, {x, y, z, 1.0f});
        // x, y and z are divided by w, but w itself is returned undivided.
        return {c.x / c.w, c.y / c.w, c.z / c.w, c.w};
    }

    float saved_ = 1.0f;
};

// Depth runs from -1 at the near plane to 0 at the far plane, not up to 1. Element 11 is -1, which
// makes w equal to -z, the distance in front of the camera.
TEST_F(QvProjection, PerspectiveMapsNearToMinusOneAndFarToZero) {
    const struct {
        QvAngle fov;
        float aspect, n, f;
    } cases[] = {{0x4000, 4.0f / 3.0f, 1.0f, 100.0f},
                 {0x2000, 1.0f, 0.1f, 5000.0f},
                 {0x3000, 16.0f / 9.0f, 10.0f, 20.0f}};
    for (const auto& c : cases) {
        QvMatrix p;
        qvMtxPerspective(&p, c.fov, c.aspect, c.n, c.f);
        EXPECT_NEAR(Ndc(p, 0, 0, -c.n).z, -1.0f, 1e-5f);
        EXPECT_NEAR(Ndc(p, 0, 0, -c.f).z, 0.0f, 1e-5f);
        // The top edge of the field of view maps to y = 1.
        const double half = qvtest::UnitsToRad(c.fov / 2);
        // At distance 7 the half height of the view is 7 * tan(fov / 2), and the half width is
        // that times the aspect. The choice of 7 is free, as the division by w cancels it.
        EXPECT_NEAR(Ndc(p, 0, float(std::tan(half) * 7.0), -7.0f).y, 1.0f, 1e-4f);
        EXPECT_NEAR(Ndc(p, float(std::tan(half) * 7.0 * c.aspect), 0, -7.0f).x, 1.0f, 1e-4f);
        EXPECT_EQ(p.m[11], -1.0f);
        EXPECT_EQ(p.m[15], 0.0f);
        for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13}) EXPECT_EQ(p.m[i], 0.0f) << i;
    }
    QvMatrix p;
    qvMtxPerspective(&p, 0x4000, 2.0f, 1.0f, 10.0f);  // 90 degrees: cot(45) = 1
    EXPECT_NEAR(p.m[5], 1.0f, 1e-6f);
    // The horizontal scale is the vertical one divided by the aspect: 1 / 2 = 0.5.
    EXPECT_NEAR(p.m[0], 0.5f, 1e-6f);

    qvViewSetScreenFactorValue(2.0f);  // the view's factor widens the field
    qvMtxPerspective(&p, 0x4000, 2.0f, 1.0f, 10.0f);
    EXPECT_NEAR(p.m[5], 0.5f, 1e-6f);
}

// Zero field of view, zero aspect, equal near and far planes and a zero screen factor each give
// exactly the identity, so callers get finite values where the formula would divide by zero.
TEST_F(QvProjection, DegeneratePerspectiveGivesIdentity) {
    QvMatrix p;
    qvMtxPerspective(&p, 0, 1.0f, 1.0f, 10.0f);  // zero field of view
    EXPECT_TRUE(MatrixNear(p, kQvMtxIdentity, 0.0f));
    qvMtxPerspective(&p, 0x4000, 0.0f, 1.0f, 10.0f);
    EXPECT_TRUE(MatrixNear(p, kQvMtxIdentity, 0.0f));
    qvMtxPerspective(&p, 0x4000, 1.0f, 5.0f, 5.0f);
    EXPECT_TRUE(MatrixNear(p, kQvMtxIdentity, 0.0f));
    qvViewSetScreenFactorValue(0.0f);  // the view before start-up
    qvMtxPerspective(&p, 0x4000, 1.0f, 1.0f, 10.0f);
    EXPECT_TRUE(MatrixNear(p, kQvMtxIdentity, 0.0f));
}

// The box spans x from -2 to 6, so its centre is 2 and its half width 4: 6 maps to (6 - 2) / 4 =
// 1. Depth uses the same -1 to 0 range as perspective, but w stays 1.
TEST_F(QvProjection, OrthoMapsTheBoxAndDepth) {
    QvMatrix p;
    qvMtxOrtho(&p, -2.0f, 6.0f, -1.0f, 3.0f, 0.5f, 50.0f);
    EXPECT_NEAR(Ndc(p, -2.0f, -1.0f, -0.5f).x, -1.0f, 1e-6f);
    EXPECT_NEAR(Ndc(p, 6.0f, 3.0f, -0.5f).y, 1.0f, 1e-6f);
    EXPECT_NEAR(Ndc(p, 6.0f, 3.0f, -0.5f).x, 1.0f, 1e-6f);
    EXPECT_NEAR(Ndc(p, 0, 0, -0.5f).z, -1.0f, 1e-6f);
    EXPECT_NEAR(Ndc(p, 0, 0, -50.0f).z, 0.0f, 1e-6f);
    EXPECT_EQ(p.m[15], 1.0f);
    EXPECT_EQ(p.m[11], 0.0f);

    // No width here and no depth below: either one falls back to the identity, as in the
    // perspective case.
    qvMtxOrtho(&p, 1.0f, 1.0f, -1.0f, 3.0f, 0.5f, 50.0f);
    EXPECT_TRUE(MatrixNear(p, kQvMtxIdentity, 0.0f));
    qvMtxOrtho(&p, -1.0f, 1.0f, -1.0f, 1.0f, 2.0f, 2.0f);
    EXPECT_TRUE(MatrixNear(p, kQvMtxIdentity, 0.0f));
}

TEST_F(QvProjection, ProjectionTimesViewThroughProjectPoint) {
    QvMatrix p, view, pv;
    qvMtxPerspective(&p, 0x4000, 1.0f, 1.0f, 100.0f);
    qvMtxTranslation(&view, 0, 0, -10.0f);  // camera 10 units back
    qvMtxMultiplyProjection(&pv, &p, &view);
    EXPECT_TRUE(MatrixNear(pv, Mul(p, view), 1e-5f));
    const QvVector4 in = {2.0f, 1.0f, 0.0f, 1.0f};  // eye space (2, 1, -10): w = 10
    QvVector4 out;
    // Both focal scales are 1 at 90 degrees with aspect 1, so x = 2 / 10 and y = 1 / 10. The
    // output keeps w as it was before the division.
    qvMtxProjectPoint(&out, &pv, &in);
    EXPECT_NEAR(out.x, 0.2f, 1e-6f);
    EXPECT_NEAR(out.y, 0.1f, 1e-6f);
    EXPECT_NEAR(out.w, 10.0f, 1e-5f);
}

}  // namespace
