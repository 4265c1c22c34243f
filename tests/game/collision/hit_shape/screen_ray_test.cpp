// The ray through a screen pixel: forward at the centre, through the points
// the camera projects, and the virtual height of 0.75 times the width.
#include "game/collision/hit_shape/screen_ray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/app/screen_mode.h"
#include "game/collision/geometry/vec4_ops.h"
#include "game/collision/vector/game_vector.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/screen/hy_screen.h"
#include "tests/support/test_heap.h"

namespace {

using namespace Vec4Ops;

constexpr int32_t kMode640x480 = 1;
constexpr int32_t kMode1280x768 = 7;

class ScreenRayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs without its camera.
        // TearDown still runs and copes with a null m_camera.
        ASSERT_FALSE(m_heap.IsFailed());
        HyObjectManager_Reset();
        ASSERT_EQ(HyObjectManager_Create(m_heap.Heap()), 1);
        m_camera = std::make_unique<HyCamera>();
    }
    void TearDown() override {
        // The reverse of SetUp: the camera goes before the object manager that was created ahead
        // of it.
        m_camera.reset();
        HyObjectManager_Destroy();
        ScreenModeInit(0, nullptr, kMode640x480, 640);
    }
    void Look(QvVector eye, QvVector target) {
        m_camera->SetPosition(&eye);
        m_camera->SetTarget(&target);
    }
    // Distance from p to the ray's line.
    static float Off(const QvVector4& p, const QvVector4& origin, const QvVector4& dir) {
        // For a direction of unit length the cross product's length is the perpendicular distance:
        // the offset (0, 3, 4) and direction (0, 0, 1) give 3. It does not tell points ahead from
        // points behind the origin.
        return Length(Cross(Sub(p, origin), dir));
    }

    // Declared before the camera, so the heap is destroyed after it.
    TestHeap m_heap{256 * 1024};
    std::unique_ptr<HyCamera> m_camera;
};

TEST_F(ScreenRayTest, TheCentrePixelLooksForward) {
    for (int32_t mode : {kMode640x480, kMode1280x768}) {
        ScreenModeInit(0, nullptr, mode, 640);
        int32_t w = 0, h = 0;
        ScreenModeGetSize(&w, &h);
        const QvVector eye = {1, 2, 3}, target = {4, 0, -5};
        Look(eye, target);
        QvVector4 point, dir;
        EXPECT_EQ(1, Camera::ScreenRay(&point, &dir, float(w) / 2, float(h) / 2, nullptr,
                                       m_camera.get()));
        // Target minus eye: (4 - 1, 0 - 2, -5 - 3) = (3, -2, -8). The centre pixel must give this
        // in both modes, whatever their proportions.
        const QvVector4 forward = Normalise(Make(3, -2, -8));
        EXPECT_NEAR(forward.x, dir.x, 1e-5f) << mode;
        EXPECT_NEAR(forward.y, dir.y, 1e-5f) << mode;
        EXPECT_NEAR(forward.z, dir.z, 1e-5f) << mode;
        EXPECT_EQ(1.0f, dir.w);
        // The point lies on the ray from the eye.
        EXPECT_LT(Off(point, Make(1, 2, 3), dir), 1e-4f);
    }
}

// A round trip: project a point to a pixel, then send a ray through that pixel and measure how far
// it passes from the point. The viewport and centre match the 640 by 480 mode, so both directions
// use the same pixel grid.
TEST_F(ScreenRayTest, ThePixelOfAProjectedPointLeadsBackToIt) {
    ScreenModeInit(0, nullptr, kMode640x480, 640);
    HyScreen screen;
    screen.SetViewport(0, 0, 640, 480);
    screen.SetCenter(320, 240);
    Look({5, 3, 10}, {-2, 1, -4});
    m_camera->SetFovy(0x2000);
    const QvVector points[] = {{0, 0, 0}, {-3, 2, -1}, {2, -1, 1}, {-6, 4, -12}, {1, 5, -2}};
    for (const QvVector& p : points) {
        float x = 0, y = 0;
        ASSERT_EQ(1, m_camera->ProjectPoint(&p, &x, &y, &screen)) << p.x;
        QvVector4 point, dir;
        Math::ScreenPointRay(&point, &dir, x, y, m_camera.get());
        // The line is drawn from the camera's position and not from the returned point, so this
        // checks the direction alone.
        EXPECT_LT(Off(Make(p.x, p.y, p.z), *m_camera->GetPositionPtr(), dir), 0.01f)
            << p.x << " " << p.y << " " << p.z << " at " << x << ", " << y;
    }
}

// The virtual height is 0.75 * 1280 = 960, so half of it is 480. Half the real height is 384, and
// 384 / 480 = 0.8; half the width is 640, and 640 / 480 = 4/3.
TEST_F(ScreenRayTest, AWideModeSpansFourThirdsAcrossAndEightTenthsUp) {
    ScreenModeInit(0, nullptr, kMode1280x768, 640);
    Look({0, 0, 0}, {0, 0, -1});
    // The tangent of half the vertical field of view is half the view's height at distance 1, the
    // unit for the x and y of the corners.
    const float tau = qvTan(m_camera->GetFovy() >> 1);
    struct {
        float sx, sy, x, y;
    } const corners[] = {
        {0, 0, -4.0f / 3, 0.8f},      {1280, 0, 4.0f / 3, 0.8f}, {0, 768, -4.0f / 3, -0.8f},
        {1280, 768, 4.0f / 3, -0.8f}, {640, 0, 0, 0.8f},
    };
    for (const auto& c : corners) {
        QvVector4 point, dir;
        Camera::ScreenRay(&point, &dir, c.sx, c.sy, nullptr, m_camera.get());
        // The eye is at the origin and looks along -z, so the expected direction can be written
        // straight in world axes. Pixel row 0 is the top and maps to positive y.
        const QvVector4 want = Normalise(Make(c.x * tau, c.y * tau, -1));
        EXPECT_NEAR(want.x, dir.x, 1e-5f) << c.sx << ", " << c.sy;
        EXPECT_NEAR(want.y, dir.y, 1e-5f) << c.sx << ", " << c.sy;
        EXPECT_NEAR(want.z, dir.z, 1e-5f) << c.sx << ", " << c.sy;
    }
}

}  // namespace
