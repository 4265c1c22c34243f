// The focused shadow projection: box clipping of the body, the plain and the
// warped fit, the cases that answer 0 and leave the light camera alone.
#include "engine/maths/shadow_focus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "engine/maths/math_mtx4.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/support/object_manager_scope.h"
#include "tests/support/test_heap.h"

namespace {

// Tests the shadow fit in two stages. ShadowFocus_BodyPoints takes an inverse view-projection, a
// light direction and a scene box and collects the points that the shadow map must cover;
// ShadowFocus_Compute turns the same inputs into a projection and sets up the light camera. The
// fit tests rebuild the points themselves and check that projection times light view keeps them
// within the clip volume. A list filled by a successful call belongs to the test, which frees it.
constexpr ShadowSceneBox kStage{-50.0f, 0.0f, -50.0f, 50.0f, 20.0f, 50.0f};

// A view camera above the stage looking down at an angle.
void SetViewCamera(HyCamera* camera, QvVector eye, QvVector target) {
    const QvVector up{0.0f, 1.0f, 0.0f};
    camera->SetPosition(&eye);
    camera->SetTarget(&target);
    camera->SetUpVector(&up);
    // 6007 of 65536 to the full turn is about 33 degrees.
    camera->SetFovy(6007);
    camera->SetNear(1.0f);
    camera->SetFar(60.0f);
}

// Declared ahead because StageViewInverse uses it before its definition.
QvMatrix InverseViewProjection(HyCamera* camera);

// The inverse view-projection of a camera above the stage.
QvMatrix StageViewInverse() {
    HyCamera view;
    SetViewCamera(&view, {0.0f, 10.0f, 30.0f}, {0.0f, 2.0f, 0.0f});
    return InverseViewProjection(&view);
}

QvMatrix InverseViewProjection(HyCamera* camera) {
    QvMatrix vp;
    MathMtxPerspective(&vp, camera->GetFovy(), camera->GetAspect(), camera->GetNear(),
                       camera->GetFar());
    // The projection stands on the left, so a world point goes through the view first. The product
    // is written over its own left operand, which MathMtxMul allows.
    MathMtxMul(&vp, &vp, camera->GetViewMatrixPtr());
    QvMatrix inverse;
    // This must be EXPECT: ASSERT returns without a value and does not compile in a function that
    // returns a matrix.
    EXPECT_EQ(MathMtxInverse4(&inverse, &vp), 1);
    return inverse;
}

// Widens the box by e on each side, so that points computed to lie on a face are not rejected for
// rounding.
bool InsideBox(const QvVector4& p, const ShadowSceneBox& box, float e) {
    return p.x >= box.minX - e && p.x <= box.maxX + e && p.y >= box.minY - e &&
           p.y <= box.maxY + e && p.z >= box.minZ - e && p.z <= box.maxZ + e;
}

TEST(ShadowFocusBody, FrustumLargerThanTheBoxClipsToTheBoxCorners) {
    // Identity "view-projection": the frustum is the cube [-1, 1]^3 itself.
    const ShadowSceneBox box{-0.5f, -0.25f, -0.75f, 0.5f, 0.25f, 0.75f};
    // The light runs along the box's vertical edges, so following it back from a bottom corner
    // ends at the top corner above and adds no new position.
    const QvVector light{0.0f, -1.0f, 0.0f};
    PointList points;
    ASSERT_EQ(ShadowFocus_BodyPoints(&points, &kQvMtxIdentity, &light, &box), 1);
    // The list may hold the same corner more than once, as neighbouring faces share it. Rounding
    // to thousandths and collecting in a set leaves one entry for each position.
    std::set<std::tuple<float, float, float>> distinct;
    for (int32_t i = 0; i < points.count; ++i) {
        const QvVector4& p = points.points[i];
        distinct.insert(
            {std::round(p.x * 1000.0f), std::round(p.y * 1000.0f), std::round(p.z * 1000.0f)});
    }
    PointList_Free(&points);
    std::set<std::tuple<float, float, float>> corners;
    for (float x : {-500.0f, 500.0f})
        for (float y : {-250.0f, 250.0f})
            for (float z : {-750.0f, 750.0f}) corners.insert({x, y, z});
    EXPECT_EQ(distinct, corners);
}

TEST(ShadowFocusBody, ClippedBodyStaysClosed) {
    // The cube cut by x <= 0.25: every face keeps its part and the cut gets
    // one closing quad at x = 0.25.
    PolyBody body;
    QvVector4 corners[8];
    const float cube[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                              {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int i = 0; i < 8; ++i) corners[i] = QvVector4{cube[i][0], cube[i][1], cube[i][2], 1.0f};
    // Each face is a loop of corner indices wound so that its right-hand normal points into the
    // cube; a shared edge therefore runs in opposite directions in its two faces. Keep this when
    // changing the table.
    const int faces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4},
                             {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    for (const auto& face : faces) {
        PointList polygon;
        for (int index : face) ASSERT_EQ(PointList_Append(&polygon, &corners[index]), 1);
        ASSERT_EQ(PolyBody_Append(&body, &polygon), 1);
    }
    // Keeps the side where normal dot point is at most 0.25.
    const ShadowPlane plane{{1.0f, 0.0f, 0.0f}, 0.0f, 0.25f};
    ASSERT_EQ(ShadowFocus_ClipBody(&body, &plane), 1);
    EXPECT_EQ(body.count, 6);  // face x = 1 dropped, closing quad added
    // The closing polygon is appended after the clipped faces, so it is the last one.
    const PointList& closing = body.polygons[body.count - 1];
    ASSERT_EQ(closing.count, 4);
    for (int32_t i = 0; i < closing.count; ++i) EXPECT_FLOAT_EQ(closing.points[i].x, 0.25f);
    // No tolerance is needed: an edge from x = -1 to 1 is cut at the fraction 0.625, which a float
    // holds exactly, as it does 0.25.
    for (int32_t n = 0; n < body.count; ++n) {
        for (int32_t i = 0; i < body.polygons[n].count; ++i)
            EXPECT_LE(body.polygons[n].points[i].x, 0.25f);
    }
    PolyBody_Free(&body);
}

TEST(ShadowFocusBody, PointsReachingTheLightWithinTheBox) {
    ObjectManagerScope scope;
    // Every point (body and its entries along -L) lies in the box.
    const QvMatrix inverse = StageViewInverse();
    const QvVector light{0.3f, -0.9f, 0.1f};
    PointList points;
    ASSERT_EQ(ShadowFocus_BodyPoints(&points, &inverse, &light, &kStage), 1);
    EXPECT_GT(points.count, 8);
    for (int32_t i = 0; i < points.count; ++i)
        EXPECT_TRUE(InsideBox(points.points[i], kStage, 1e-3f)) << i;
    PointList_Free(&points);
}

TEST(ShadowFocusBody, AListThatCannotGrowAnswersZeroAndFreesEverything) {
    ObjectManagerScope scope;
    const QvMatrix inverse = StageViewInverse();
    const QvVector light{0.0f, -1.0f, 0.0f};
    // Created after the manager and the inverse, so the small heap limits the point list and not
    // the set-up.
    TestHeap heap(2048);
    ASSERT_FALSE(heap.IsFailed());
    PointList points;
    EXPECT_EQ(ShadowFocus_BodyPoints(&points, &inverse, &light, &kStage), 0);
    // A failed call leaves an empty list and no used block, which is why this test does not call
    // PointList_Free.
    EXPECT_EQ(points.count, 0);
    EXPECT_EQ(heap.UsedBlocks(), 0u);
    EXPECT_EQ(heap.Check(), 1);
}

// Holds a view camera over the stage and a light camera with marked settings. A successful fit
// replaces some of the marks and a refused one must leave them, so the values in SetUp and in
// ExpectLightCameraUntouched have to change together.
class ShadowFocusFit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok());
        SetViewCamera(&m_view, {0.0f, 10.0f, 30.0f}, {0.0f, 2.0f, 0.0f});
        const QvVector eye{5.0f, 5.0f, 5.0f};
        const QvVector target{6.0f, 5.0f, 5.0f};
        m_light.SetPosition(&eye);
        m_light.SetTarget(&target);
        m_light.SetFovy(1234);
        m_light.SetNear(2.0f);
        m_light.SetFar(3.0f);
    }
    // Every body point under projection x light view (with the w division).
    void ExpectBodyInsideClipVolume(const QvMatrix& projection, const QvVector& light) {
        // The body is built again from the view camera, so the check does not rely on points kept
        // by the fit.
        const QvMatrix inverse = InverseViewProjection(&m_view);
        PointList points;
        ASSERT_EQ(ShadowFocus_BodyPoints(&points, &inverse, &light, &kStage), 1);
        QvMatrix full;
        // Call this after ShadowFocus_Compute, since the projection fits only together with the
        // view that the call gave the light camera.
        MathMtxMul(&full, &projection, m_light.GetViewMatrixPtr());
        for (int32_t i = 0; i < points.count; ++i) {
            QvVector4 clip;
            MathTransformPointDivide(&clip, &full, &points.points[i]);
            EXPECT_TRUE(std::fabs(clip.x) <= 1.001f && std::fabs(clip.y) <= 1.001f &&
                        std::fabs(clip.z) <= 1.001f)
                << i << ": " << clip.x << " " << clip.y << " " << clip.z;
        }
        PointList_Free(&points);
    }
    void ExpectLightCameraUntouched() {
        QvVector4 eye;
        m_light.GetPosition(&eye);
        EXPECT_EQ(eye.x, 5.0f);
        EXPECT_EQ(m_light.GetFovy(), 1234);
        EXPECT_EQ(m_light.GetNear(), 2.0f);
        EXPECT_EQ(m_light.GetFar(), 3.0f);
    }

    ObjectManagerScope m_scope;
    HyCamera m_view;
    HyCamera m_light;
};

TEST_F(ShadowFocusFit, PlainFitHoldsEveryBodyPointInTheClipVolume) {
    const QvVector light{0.3f, -0.9f, 0.1f};
    QvMatrix projection;
    ASSERT_EQ(ShadowFocus_Compute(&projection, &m_light, nullptr, &m_view, &light, &kStage, 0), 1);
    // The plain fit is a parallel projection and marks this with a view angle of 0 in place of the
    // fixture's 1234.
    EXPECT_EQ(m_light.GetFovy(), 0);
    EXPECT_EQ(m_light.GetAspect(), 1.0f);
    EXPECT_GE(m_light.GetFar(), 1.0f);
    ExpectBodyInsideClipVolume(projection, light);
}

TEST_F(ShadowFocusFit, WarpedFitHoldsEveryBodyPointInTheClipVolume) {
    // The cosine between this light and the view direction (0, -8, -30) is about 0.4, well below
    // the 0.999 at which the warp is dropped.
    const QvVector light{0.6f, -0.6f, -0.2f};
    QvMatrix projection;
    ASSERT_EQ(ShadowFocus_Compute(&projection, &m_light, nullptr, &m_view, &light, &kStage, 1), 1);
    EXPECT_EQ(m_light.GetFovy(), 1234);  // the warp keeps the view angle
    EXPECT_EQ(projection.m[15], 0.0f);   // perspective-shaped
    ExpectBodyInsideClipVolume(projection, light);
}

TEST_F(ShadowFocusFit, LightAlongTheViewTakesThePlainFitEvenWithWarp) {
    // Light along the view direction: |c| >= 0.999; the light direction is
    // also parallel to the body's mean direction, yet the up vector is sound.
    QvVector4 eye;
    QvVector4 target;
    m_view.GetPosition(&eye);
    m_view.GetTarget(&target);
    // Target minus eye is (0, -8, -30), about 31 long, so the fit also has to cope with a light
    // vector that is not normalised.
    const QvVector light{target.x - eye.x, target.y - eye.y, target.z - eye.z};
    QvMatrix warped;
    ASSERT_EQ(ShadowFocus_Compute(&warped, &m_light, nullptr, &m_view, &light, &kStage, 1), 1);
    EXPECT_EQ(m_light.GetFovy(), 0);
    QvVector4 up;
    m_light.GetUpVector(&up);
    EXPECT_TRUE(std::isfinite(up.x) && std::isfinite(up.y) && std::isfinite(up.z));
    EXPECT_NEAR(up.x * light.x + up.y * light.y + up.z * light.z, 0.0f, 1e-3f);
    QvMatrix plain;
    // The light camera still holds the result of the first call; equal matrices show that the fit
    // does not depend on what was in it.
    ASSERT_EQ(ShadowFocus_Compute(&plain, &m_light, nullptr, &m_view, &light, &kStage, 0), 1);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(warped.m[i], plain.m[i]);
    for (float v : plain.m) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(ShadowFocusFit, NothingToFitAnswersZeroAndLeavesTheLightCamera) {
    struct Case {
        const char* what;
        QvVector eye, target;
        float farZ;
        QvVector light;
    } cases[] = {
        {"frustum outside the box",
         {0.0f, 100.0f, 0.0f},
         {0.0f, 200.0f, 0.0f},
         60.0f,
         {0.0f, -1.0f, 0.0f}},
        {"view-projection without inverse",
         {0.0f, 10.0f, 30.0f},
         {0.0f, 2.0f, 0.0f},
         1.0f,
         {0.0f, -1.0f, 0.0f}},
        {"light without direction",
         {0.0f, 10.0f, 30.0f},
         {0.0f, 2.0f, 0.0f},
         60.0f,
         {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetViewCamera(&m_view, c.eye, c.target);
        // Must follow SetViewCamera, which sets the far distance to 60. With far = 1 equal to
        // near, the projection's depth terms divide by zero and no inverse exists.
        m_view.SetFar(c.farZ);
        QvMatrix projection = kQvMtxIdentity;
        // The identity has 0 here, so the 9 shows whether a refused call wrote the matrix.
        projection.m[3] = 9.0f;
        EXPECT_EQ(
            ShadowFocus_Compute(&projection, &m_light, nullptr, &m_view, &c.light, &kStage, 1), 0);
        EXPECT_EQ(projection.m[3], 9.0f);
        ExpectLightCameraUntouched();
    }
}

}  // namespace
