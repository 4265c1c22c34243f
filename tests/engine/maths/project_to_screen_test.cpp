// World points to window pixels with M = 0.75 W, and the points that answer 0.
#include "engine/maths/project_to_screen.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/app/screen_mode.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/support/object_manager_scope.h"

namespace {

// Places a camera at the origin looking down -z with a 90 degree view angle, so that pixel
// positions follow from simple ratios. The tests then send points through ProjectToScreen, first
// ones that land in the window and then ones that must be refused. The object manager has to be up
// before the camera is built.
class ProjectToScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok());
        ScreenModeInit(0, nullptr, 1, 640);  // 640 x 480: M = 480
        const QvVector eye{0.0f, 0.0f, 0.0f};
        const QvVector target{0.0f, 0.0f, -1.0f};
        const QvVector up{0.0f, 1.0f, 0.0f};
        m_camera.SetPosition(&eye);
        m_camera.SetTarget(&target);
        m_camera.SetUpVector(&up);
        m_camera.SetFovy(16384);  // 90 degrees: tan(45) = 1
    }
    // Declared before the camera, so the manager is created first and outlives it on destruction.
    ObjectManagerScope m_scope;
    HyCamera m_camera;
};

TEST_F(ProjectToScreenTest, PointsInFrontMapToPixels) {
    struct Case {
        QvVector4 point;
        int32_t x, y;
    } cases[] = {
        {{0.0f, 0.0f, -5.0f, 1.0f}, 320, 240},    // straight ahead: the centre
        {{1.0f, 0.0f, -10.0f, 1.0f}, 344, 240},   // 0.5 (640 + 480 / 10)
        {{0.0f, 2.0f, -10.0f, 1.0f}, 320, 192},   // up is toward row 0
        {{-3.0f, -1.0f, -4.0f, 1.0f}, 140, 300},  // 0.5 (640 - 360), 0.5 (480 + 120)
    };
    // With M = 480 a point at depth d lands at 0.5 (640 + 480 x / d) and 0.5 (480 - 480 y / d).
    // For (0, 2, -10) the row is 0.5 (480 - 96) = 192.
    for (const Case& c : cases) {
        int32_t x = -1;
        int32_t y = -1;
        EXPECT_EQ(ProjectToScreen(&x, &y, &m_camera, &c.point), 1);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(ProjectToScreenTest, UnprojectablePointsAnswerZeroWithZeroOutputs) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        QvVector4 point;
    } cases[] = {
        {"behind", {0.0f, 0.0f, 5.0f, 1.0f}},
        {"on the 0.01 plane", {0.0f, 0.0f, -0.01f, 1.0f}},
        {"at the eye", {0.0f, 0.0f, 0.0f, 1.0f}},
        {"not a number", {nan, 0.0f, -5.0f, 1.0f}},
        {"beyond the 32-bit range", {1.0e9f, 0.0f, -0.02f, 1.0f}},
        {"beyond the 32-bit range in y", {0.0f, -1.0e9f, -0.02f, 1.0f}},
    };
    for (const Case& c : cases) {
        // The outputs start at -1, so a zero afterwards proves that the refused call wrote them.
        // The two range cases sit at depth 0.02, beyond the 0.01 plane, and would reach about
        // 1.2e13 pixels, far past the 32-bit maximum of about 2.1e9.
        int32_t x = -1;
        int32_t y = -1;
        EXPECT_EQ(ProjectToScreen(&x, &y, &m_camera, &c.point), 0) << c.what;
        EXPECT_EQ(x, 0) << c.what;
        EXPECT_EQ(y, 0) << c.what;
    }
    int32_t x = -1;
    int32_t y = -1;
    const QvVector4 ahead{0.0f, 0.0f, -5.0f, 1.0f};
    EXPECT_EQ(ProjectToScreen(&x, &y, nullptr, &ahead), 0);
    // The manager goes last, after the checks that use the fixture's camera, because a camera
    // built from here on has no manager to get its view from.
    HyObjectManager_Destroy();
    HyCamera failed;  // no manager: a camera without a view
    EXPECT_EQ(ProjectToScreen(&x, &y, &failed, &ahead), 0);
}

}  // namespace
