/*
 * Checks how the view library culls spheres and boxes, which side planes it derives from a
 * projection, and how it remaps depth before OpenGL gets the matrix. The culling tests install
 * near and far distances and a projection through the fixture, then compare the returned flags
 * with worked cases. Those cases rely on eye space looking down -z and on angles counted as 65536
 * to the full turn. The library keeps one current view record, so the order of calls inside a test
 * decides what later calls see. The last test needs a GLX window and reads the uploaded matrix
 * back from OpenGL.
 */
#include "graphics/lib/view/qv_view.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tests/graphics/lib/math/qv_math_test_util.h"

namespace {

using qvtest::MatrixNear;
using qvtest::Mul;
using qvtest::RefRot;
using qvtest::RefScaling;
using qvtest::RefTranslation;

// The view is process-wide: every test sets what it reads and puts the
// record back afterwards. Without a current context the projection upload
// reaches no OpenGL state.
class QvViewTest : public ::testing::Test {
protected:
    // Copies the record by value, because qvViewCurrent returns a pointer to the live one. Keeping
    // only the pointer would make TearDown assign the record to itself and carry one test's
    // projection and distances into the next.
    void SetUp() override { saved_ = *qvViewCurrent(); }
    void TearDown() override { *qvViewCurrent() = saved_; }

    // 90 degree field of view, square: the side planes are |x| = -z, |y| = -z.
    static void Perspective(float near, float far) {
        // The culling limits are held apart from the projection matrix, so near and far go in
        // through their own call as well as into the matrix. Both must get the same pair, or the
        // depth part of the culling would disagree with the projection.
        qvViewSetNearFar(near, far);
        QvMatrix p;
        qvMtxPerspective(&p, 0x4000, 1.0f, near, far);
        qvViewSetProjection(&p, 0);
    }
    static void Ortho(float l, float r, float b, float t, float near, float far) {
        qvViewSetNearFar(near, far);
        QvMatrix p;
        qvMtxOrtho(&p, l, r, b, t, near, far);
        qvViewSetProjection(&p, kQvProjectionOrtho);
    }

    QvView saved_;
};

// The expected value is compared for equality, not as a mask. Crossing near and crossing far can
// be combined, and 0 means that a side plane is cut while neither depth limit is.
struct SphereCase {
    const char* what;
    QvVector centre;
    float radius;
    uint32_t expect;
};

// With the default identity matrix the centres in a table are already eye-space positions. EXPECT
// does not stop the loop, so the row's text is what tells several failures apart.
void CheckSpheres(const SphereCase* cases, size_t n, const QvMatrix& m = kQvMtxIdentity) {
    for (size_t i = 0; i < n; ++i) {
        const SphereCase& c = cases[i];
        EXPECT_EQ(qvViewTestSphere(&c.centre, &m, c.radius), c.expect) << c.what;
    }
}

TEST_F(QvViewTest, PerspectiveSphereAgainstEachPlane) {
    Perspective(1.0f, 10000.0f);
    const SphereCase cases[] = {
        {"in front of the near plane", {0, 0, -0.5f}, 0.2f, kQvViewOutside},
        {"crosses near", {0, 0, -5}, 10, kQvViewCrossNear},
        {"crosses near, small", {0, 0, -1.5f}, 1, kQvViewCrossNear},
        {"beyond far", {0, 0, -20000}, 5, kQvViewOutside},
        {"just beyond far", {0, 0, -10005.5f}, 5, kQvViewOutside},
        {"crosses far", {0, 0, -10000}, 5, kQvViewCrossFar},
        {"crosses near and far", {0, 0, -5000}, 6000, kQvViewCrossNear | kQvViewCrossFar},
        {"small on the axis", {0, 0, -100}, 1, kQvViewInside},
        {"beyond right", {200, 0, -100}, 1, kQvViewOutside},
        {"straddles right", {100, 0, -100}, 1, 0},
        {"inside near the right edge", {97, 0, -100}, 1, kQvViewInside},
        {"beyond left", {-200, 0, -100}, 1, kQvViewOutside},
        {"straddles left", {-100.5f, 0, -100}, 1, 0},
        {"beyond top", {0, 200, -100}, 1, kQvViewOutside},
        {"straddles top", {0, 100, -100}, 1, 0},
        {"beyond bottom", {0, -200, -100}, 1, kQvViewOutside},
        {"straddles bottom", {0, -100.5f, -100}, 1, 0},
        {"straddles right and near", {2, 0, -2}, 1.5f, kQvViewCrossNear},
        {"beyond right, crossing far", {20000, 0, -10000}, 5, kQvViewOutside},
    };
    CheckSpheres(cases, std::size(cases));
}

TEST_F(QvViewTest, SphereCentreIsCarriedByTheMatrix) {
    Perspective(1.0f, 10000.0f);
    const QvVector origin = {0, 0, 0};
    QvMatrix m = RefTranslation(0, 0, -100);
    EXPECT_EQ(qvViewTestSphere(&origin, &m, 1.0f), kQvViewInside);
    m = RefTranslation(0, 0, 100);  // behind the eye
    EXPECT_EQ(qvViewTestSphere(&origin, &m, 1.0f), kQvViewOutside);
    // A quarter turn about Y carries +x onto -z.
    const QvVector onX = {100, 0, 0};
    // The two opposite turns guard the sense of rotation: the same point lands at z = -100 for one
    // and at z = +100, behind the eye, for the other.
    m = RefRot(1, 0x4000);
    EXPECT_EQ(qvViewTestSphere(&onX, &m, 1.0f), kQvViewInside);
    m = RefRot(1, -0x4000);
    EXPECT_EQ(qvViewTestSphere(&onX, &m, 1.0f), kQvViewOutside);
}

// The sides of an orthographic box are parallel to the view axis, so the overshoot in x or y is
// compared with the radius directly, whatever the depth. At x = 10.5 the centre is 0.5 past the
// edge at 10 and radius 1 still reaches in; at 11.5 it is 1.5 past and does not.
TEST_F(QvViewTest, OrthographicSphereAgainstEachEdge) {
    Ortho(-10, 10, -5, 5, 1, 100);
    const SphereCase centred[] = {
        {"centre", {0, 0, -50}, 1, kQvViewInside},
        {"right by less than r", {10.5f, 0, -50}, 1, 0},
        {"right by more than r", {11.5f, 0, -50}, 1, kQvViewOutside},
        {"left by less than r", {-10.5f, 0, -50}, 1, 0},
        {"left by more than r", {-11.5f, 0, -50}, 1, kQvViewOutside},
        {"top by less than r", {0, 5.5f, -50}, 1, 0},
        {"top by more than r", {0, 6.5f, -50}, 1, kQvViewOutside},
        {"bottom by less than r", {0, -5.5f, -50}, 1, 0},
        {"bottom by more than r", {0, -6.5f, -50}, 1, kQvViewOutside},
        {"right edge and near", {10.5f, 0, -1.5f}, 1, kQvViewCrossNear},
        {"far", {0, 0, -99.5f}, 1, kQvViewCrossFar},
        {"in front of near", {0, 0, 0.5f}, 1, kQvViewOutside},
    };
    CheckSpheres(centred, std::size(centred));

    // An off-centre box: the planes carry the projection's translation.
    Ortho(0, 20, 0, 10, 1, 100);
    // This box is centred on (10, 5). Were the translation lost, it would be read as 10 either
    // side of zero, and the sphere at x = 19.5 would count as 9.5 beyond the edge instead of
    // straddling it.
    const SphereCase offCentre[] = {
        {"middle", {10, 5, -50}, 1, kQvViewInside},
        {"right edge", {19.5f, 5, -50}, 1, 0},
        {"beyond right", {21.5f, 5, -50}, 1, kQvViewOutside},
        {"left edge", {0.5f, 5, -50}, 1, 0},
        {"beyond left", {-1.5f, 5, -50}, 1, kQvViewOutside},
        {"beyond top", {10, 11.5f, -50}, 1, kQvViewOutside},
        {"beyond bottom", {10, -1.5f, -50}, 1, kQvViewOutside},
    };
    CheckSpheres(offCentre, std::size(offCentre));
}

TEST_F(QvViewTest, FactorAndMatrixScaleSphereTests) {
    Perspective(1.0f, 10000.0f);
    const QvVector c = {150, 0, -100};  // 35.4 beyond the right plane
    EXPECT_EQ(qvViewTestSphere(&c, &kQvMtxIdentity, 10.0f), kQvViewOutside);
    // The factor multiplies the radius: 10 * 5 = 50 exceeds the 35.4 to the plane, so the sphere
    // reaches back into view. With factor 1 it falls short.
    EXPECT_EQ(qvViewTestSphereFactor(&c, &kQvMtxIdentity, 10.0f, 5.0f), 0u);
    EXPECT_EQ(qvViewTestSphereFactor(&c, &kQvMtxIdentity, 10.0f, 1.0f), kQvViewOutside);
    const QvVector far = {0, 0, -50000};
    // A zero radius gives 0 wherever the centre is, here 40000 past the far distance. A result of
    // 0 therefore does not prove that the sphere touches the view volume.
    EXPECT_EQ(qvViewTestSphereFactor(&far, &kQvMtxIdentity, 0.0f, 1.0f), 0u);  // radius 0

    const QvVector origin = {0, 0, 0};
    const QvMatrix placed = RefTranslation(150, 0, -100);
    // The scaling acts before the translation, so the centre stays at (150, 0, -100) and only the
    // radius grows, to 10 * 4 = 40, more than 35.4. Multiplied the other way round, the centre
    // would move to (600, 0, -400).
    const QvMatrix scaled = Mul(placed, RefScaling(4, 4, 4));
    EXPECT_EQ(qvCullSphereEx(&origin, 10.0f, &placed), kQvViewOutside);
    EXPECT_EQ(qvCullSphereEx(&origin, 10.0f, &scaled), 0u);  // radius 40
    EXPECT_EQ(qvCullSphereEx(&far, 0.0f, &placed), 0u);
}

TEST_F(QvViewTest, BoxUsesProjectedExtents) {
    Perspective(1.0f, 10000.0f);
    const struct {
        const char* what;
        QvVector centre;
        float hx, hy, hz;
        QvMatrix m;
        uint32_t expect;
    } cases[] = {
        {"small, centred", {0, 0, -100}, 1, 1, 1, kQvMtxIdentity, kQvViewInside},
        {"straddles right", {100, 0, -100}, 1, 1, 1, kQvMtxIdentity, 0},
        {"beyond right", {103, 0, -100}, 1, 1, 1, kQvMtxIdentity, kQvViewOutside},
        // Its bounding sphere (radius 50) would cross the side planes.
        {"long along z", {0, 0, -60}, 0.1f, 0.1f, 50, kQvMtxIdentity, kQvViewInside},
        {"crosses near", {0, 0, -100}, 1, 1, 99.5f, kQvMtxIdentity, kQvViewCrossNear},
        {"crosses far", {0, 0, -9990}, 1, 1, 20, kQvMtxIdentity, kQvViewCrossFar},
        {"beyond far", {0, 0, -10030}, 1, 1, 20, kQvMtxIdentity, kQvViewOutside},
        // The matrix scales the extents: 2 x 30 stays inside, 2 x 60 reaches
        // both side planes.
        {"scaled inside",
         {0, 0, 0},
         30,
         1,
         1,
         Mul(RefTranslation(0, 0, -100), RefScaling(2, 2, 2)),
         kQvViewInside},
        {"scaled across",
         {0, 0, 0},
         60,
         1,
         1,
         Mul(RefTranslation(0, 0, -100), RefScaling(2, 2, 2)),
         0},
        // Turned a quarter about Y, the long x axis lies along z.
        {"turned onto z",
         {0, 0, 0},
         60,
         1,
         1,
         Mul(RefTranslation(0, 0, -100), RefRot(1, 0x4000)),
         kQvViewInside},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qvViewTestBox(&c.centre, c.hx, c.hy, c.hz, &c.m), c.expect) << c.what;
    }

    Ortho(-10, 10, -5, 5, 1, 100);
    // Turned 45 degrees about Z, a unit box reaches 1.414 along x.
    const QvVector origin = {0, 0, 0};
    // Turned, the box at 11.2 reaches back to 9.79 and straddles the edge at 10, the one at 11.5
    // stops at 10.09, and the one at 8.5 ends at 9.91. Unturned, 11.2 reaches only 10.2 and is
    // outside.
    const struct {
        float x;
        int turned;
        uint32_t expect;
    } ortho[] = {{11.2f, 1, 0},
                 {11.5f, 1, kQvViewOutside},
                 {8.5f, 1, kQvViewInside},
                 {11.2f, 0, kQvViewOutside},
                 {10.8f, 0, 0},
                 {-11.2f, 1, 0}};
    for (const auto& c : ortho) {
        const QvMatrix m = Mul(RefTranslation(c.x, 0, -50), RefRot(2, c.turned ? 0x2000 : 0));
        EXPECT_EQ(qvViewTestBox(&origin, 1, 1, 1, &m), c.expect) << c.x << " turned " << c.turned;
    }
}

// The result is an upper bound, not the exact largest stretch. For the shear the true value is
// about 1.618 while the function gives 2. An estimate that is too large only keeps more objects,
// whereas one that is too small could cull something visible.
TEST(QvMtxMaxScale, BoundsTheLargestScale) {
    EXPECT_FLOAT_EQ(qvMtxMaxScale(&kQvMtxIdentity), 1.0f);
    const QvMatrix scaled = Mul(RefRot(0, 0x1234), RefScaling(1, 3, 2));
    EXPECT_NEAR(qvMtxMaxScale(&scaled), 3.0f, 1e-5f);
    QvMatrix shear = kQvMtxIdentity;
    shear.m[4] = 1.0f;                             // column 1 = (1, 1, 0)
    EXPECT_FLOAT_EQ(qvMtxMaxScale(&shear), 2.0f);  // sqrt(2 + 2 * 1)

    // Never below the stretch of any direction.
    const QvMatrix m = qvtest::SampleAffine();
    const float bound = qvMtxMaxScale(&m);
    for (int i = 0; i < 64; ++i) {
        const float a = 0.3f * float(i), b = 0.7f * float(i);
        // This vector has length 1 for any a and b, so the length of its image is the stretch in
        // that direction. The factor 1.0001 below leaves room for rounding.
        const QvVector v = {std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
        QvVector out;
        qvPointRotate(&out, &m, &v);
        EXPECT_LE(std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z), bound * 1.0001f);
    }
}

// Normalised depth of an eye-space point on the axis.
float NdcDepth(const QvMatrix& p, float z) {
    const QvVector4 c = qvtest::Apply(p, {0, 0, z, 1});
    return c.z / c.w;
}

// The library's depth runs from -1 at near to 0 at far, OpenGL's from -1 to 1, so the remap
// amounts to 2 * z + w in clip space. With n = 2 and f = 500, m[10] goes from -2/498 to -502/498.
TEST_F(QvViewTest, DepthRemapTakesTheLibraryRangeToOpenGls) {
    const float n = 2.0f, f = 500.0f;
    QvMatrix p;
    qvMtxPerspective(&p, 0x3000, 1.5f, n, f);
    EXPECT_NEAR(NdcDepth(p, -n), -1.0f, 1e-5f);
    EXPECT_NEAR(NdcDepth(p, -f), 0.0f, 1e-5f);
    QvMatrix gl;
    qvViewRemapDepth(&gl, &p);
    EXPECT_NEAR(NdcDepth(gl, -n), -1.0f, 1e-5f);
    EXPECT_NEAR(NdcDepth(gl, -f), 1.0f, 1e-5f);
    EXPECT_NEAR(gl.m[10], -(f + n) / (f - n), 1e-6f);
    EXPECT_NEAR(gl.m[14], -2.0f * f * n / (f - n), 1e-4f);
    for (int i = 0; i < 16; ++i) {
        // The matrix is stored by columns, so indices 2, 6, 10 and 14 form the depth row.
        if (i % 4 != 2) {
            EXPECT_EQ(gl.m[i], p.m[i]) << i;  // only the depth row changes
        }
    }

    qvMtxOrtho(&p, -4, 4, -3, 3, n, f);
    EXPECT_NEAR(NdcDepth(p, -n), -1.0f, 1e-5f);
    EXPECT_NEAR(NdcDepth(p, -f), 0.0f, 1e-5f);
    qvViewRemapDepth(&gl, &p);
    EXPECT_NEAR(NdcDepth(gl, -n), -1.0f, 1e-5f);
    EXPECT_NEAR(NdcDepth(gl, -f), 1.0f, 1e-5f);
}

TEST_F(QvViewTest, SetProjectionKeepsTheMatrixAsGiven) {
    QvMatrix p;
    qvMtxPerspective(&p, 0x4000, 1.0f, 1.0f, 100.0f);
    qvViewSetProjection(&p, 0);
    // A reference to the live record, so the checks after the second qvViewSetProjection see its
    // new values without fetching again.
    const QvView& v = *qvViewCurrent();
    EXPECT_TRUE(MatrixNear(v.projection, p, 0.0f));
    EXPECT_EQ(v.projectionKind, 0);
    const float h = std::sqrt(0.5f);
    // For a perspective view, a and b weigh x (or y) and z: h * x + h * z is 0 on the right plane
    // and positive beyond it. The factor h = 0.7071 gives the normal unit length, which lets the
    // sum be compared with a radius.
    EXPECT_NEAR(v.right.a, h, 1e-6f);
    EXPECT_NEAR(v.right.b, h, 1e-6f);
    EXPECT_NEAR(v.left.a, -h, 1e-6f);
    EXPECT_NEAR(v.top.b, h, 1e-6f);
    EXPECT_NEAR(v.bottom.a, -h, 1e-6f);

    qvMtxOrtho(&p, 0, 20, 0, 10, 1, 100);
    qvViewSetProjection(&p, kQvProjectionOrtho);
    EXPECT_EQ(v.projectionKind, kQvProjectionOrtho);
    // In the orthographic form a and b are not a normal: their sum is the coordinate of the edge.
    EXPECT_NEAR(v.right.a + v.right.b, 20.0f, 1e-5f);  // the right edge
    EXPECT_NEAR(v.left.a + v.left.b, 0.0f, 1e-5f);
    EXPECT_NEAR(v.top.a + v.top.b, 10.0f, 1e-5f);
    EXPECT_NEAR(v.bottom.a + v.bottom.b, 0.0f, 1e-5f);
}

TEST_F(QvViewTest, RectAndDistances) {
    qvLibraryInit(640, 480);  // no context here: the view reset only
    const QvView& v = *qvViewCurrent();
    // The rectangle holds its last pixel, 639 for a width of 640, and rectOffset holds the same
    // edges measured from the centre (320, 240).
    EXPECT_EQ(v.rect[2], 639.0f);
    EXPECT_EQ(v.rectOffset[0], -320.0f);
    EXPECT_EQ(v.rectOffset[3], 479.0f - 240.0f);
    Perspective(1.0f, 1000.0f);
    // A copy, not another reference: it must keep the planes from before the rectangle changes for
    // the comparison below.
    const QvView before = v;

    const float rect[4] = {100, 50, 540, 430};
    qvViewSetRect(rect);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v.rect[i], rect[i]);
    EXPECT_EQ(v.rectOffset[0], -220.0f);
    EXPECT_EQ(v.rectOffset[1], -190.0f);
    EXPECT_EQ(v.rectOffset[2], 220.0f);
    EXPECT_EQ(v.rectOffset[3], 190.0f);
    // An edge on the centre leaves the planes as they were, never NaN.
    const float onCentre[4] = {320, 240, 639, 479};
    qvViewSetRect(onCentre);
    EXPECT_EQ(v.rectOffset[0], 0.0f);
    const QvViewPlane got[4] = {v.right, v.left, v.top, v.bottom};
    const QvViewPlane want[4] = {before.right, before.left, before.top, before.bottom};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].a, want[i].a) << i;
        EXPECT_EQ(got[i].b, want[i].b) << i;
    }
    const QvVector c = {0, 0, -10};
    EXPECT_EQ(qvViewTestSphere(&c, &kQvMtxIdentity, 1.0f), kQvViewInside);

    qvViewSetNearFar(0.5f, 250.0f);
    EXPECT_EQ(v.nearPrim, 0.5f);
    EXPECT_EQ(v.nearTest, 0.5f);
    EXPECT_EQ(v.farPrim, 250.0f);
    EXPECT_EQ(v.farTest, 250.0f);
    // The projection was built with far at 1000, so this sphere at depth 260 is rejected only
    // because qvViewSetNearFar alone moves the limit used for culling.
    const QvVector beyond = {0, 0, -260};
    EXPECT_EQ(qvViewTestSphere(&beyond, &kQvMtxIdentity, 1.0f), kQvViewOutside);

    qvViewSetScreenFactorValue(0.75f);
    EXPECT_EQ(qvViewGetScreenFactor(), 0.75f);
    EXPECT_EQ(v.screenFactor, 0.75f);
}

// What OpenGL holds after the upload: the usual OpenGL perspective, the same
// matrix glFrustum builds.
TEST_F(QvViewTest, UploadLoadsTheRemappedProjection) {
    GlxTestWindow window(32, 32);
    REQUIRE_GLX_WINDOW(window);
    const float n = 1.0f, f = 100.0f;
    QvMatrix p;
    qvMtxPerspective(&p, 0x4000, 1.0f, n, f);
    // Starts from the other matrix mode, so that the check for GL_PROJECTION proves the upload
    // switched it. The upload does not put the former mode back.
    glMatrixMode(GL_MODELVIEW);
    qvViewSetProjection(&p, 0);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    QvMatrix loaded;
    glGetFloatv(GL_PROJECTION_MATRIX, loaded.m);
    EXPECT_NEAR(loaded.m[10], -(f + n) / (f - n), 1e-6f);
    EXPECT_NEAR(loaded.m[14], -2.0f * f * n / (f - n), 1e-5f);
    EXPECT_EQ(loaded.m[11], -1.0f);

    // Still acts on the projection matrix because of the mode the upload left. glFrustum
    // multiplies the current matrix, so the identity must come first, and the uploaded matrix has
    // to be read out before this point.
    glLoadIdentity();
    glFrustum(-n, n, -n, n, n, f);  // 90 degrees, square
    QvMatrix frustum;
    glGetFloatv(GL_PROJECTION_MATRIX, frustum.m);
    EXPECT_TRUE(MatrixNear(loaded, frustum, 1e-5f));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
