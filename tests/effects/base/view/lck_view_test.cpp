// The runtime camera's view matrix and roll, the view's sphere test, screen
// projection, light records and matrix forwarding.
#include "effects/base/view/lck_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "effects/base/maths/lck_angle.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

LckVec3 CameraSpacePoint(LckCamera& camera, float x, float y, float z) {
    const LckVec3 p = {x, y, z, 1.0f};
    LckVec3 out = {};
    LckVecTransform(&out, camera.ViewMatrix(), &p);
    return out;
}

TEST(LckCameraTest, DefaultsLookFromTwoHundredAtTheOrigin) {
    LckCamera camera;
    const LckVec3 o = CameraSpacePoint(camera, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(o.x, 0.0f, 1e-5f);
    EXPECT_NEAR(o.y, 0.0f, 1e-5f);
    EXPECT_NEAR(o.z, -200.0f, 1e-4f);
    const LckVec3 right = CameraSpacePoint(camera, 10.0f, 5.0f, 0.0f);  // x right, y up
    EXPECT_NEAR(right.x, 10.0f, 1e-4f);
    EXPECT_NEAR(right.y, 5.0f, 1e-4f);
    EXPECT_EQ(camera.viewAngle, 8190);
    EXPECT_EQ(camera.TakeChanged(), 0);
}

TEST(LckCameraTest, SettersMarkChangedAndTheMatrixFollows) {
    LckCamera camera;
    camera.ViewMatrix();
    camera.SetEye(100.0f, 0.0f, 0.0f);  // now looking along -x
    EXPECT_EQ(camera.TakeChanged(), 1);
    EXPECT_EQ(camera.TakeChanged(), 0);
    const LckVec3 o = CameraSpacePoint(camera, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(o.z, -100.0f, 1e-4f);
    const LckVec3 side = CameraSpacePoint(camera, 0.0f, 0.0f, -10.0f);  // -z world is right
    EXPECT_NEAR(side.x, 10.0f, 1e-4f);
    // An up vector that leans toward the eye is made square to the view line.
    camera.SetUp(1.0f, 1.0f, 0.0f);
    const LckVec3 top = CameraSpacePoint(camera, 0.0f, 10.0f, 0.0f);
    EXPECT_NEAR(top.y, 10.0f, 1e-4f);
    EXPECT_NEAR(top.x, 0.0f, 1e-4f);
}

TEST(LckCameraTest, AQuarterTurnRollTurnsTheUpVector) {
    LckCamera camera;
    camera.SetRoll(0x4000);
    EXPECT_EQ(camera.GetRoll(), 0);
    EXPECT_EQ(camera.TakeChanged(), 1);
    LckVec3 up = {};
    camera.GetUp(&up);
    EXPECT_NEAR(std::abs(up.x), 1.0f, 1e-3f);
    EXPECT_NEAR(up.y, 0.0f, 1e-3f);
    EXPECT_NEAR(up.z, 0.0f, 1e-3f);
    // A world point straight up now lies on the screen's x axis.
    const LckVec3 p = CameraSpacePoint(camera, 0.0f, 10.0f, 0.0f);
    EXPECT_NEAR(std::abs(p.x), 10.0f, 1e-2f);
    EXPECT_NEAR(p.y, 0.0f, 1e-2f);
    // Adding a quarter turn to the now zero roll gives the same up again.
    LckVec3 again = {};
    camera.AddRoll(0x4000);
    camera.GetUp(&again);
    EXPECT_NEAR(again.x, up.x, 1e-4f);
}

class LckViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        m_view = new LckView(-1, 3);
        ASSERT_NE(m_view, nullptr);
        ASSERT_EQ(m_view->GetFlags() & LCK_OBJECT_FAILED, 0);
    }
    void TearDown() override { delete m_view; }

    LckRuntimeScope m_runtime;
    LckView* m_view = nullptr;
};

TEST_F(LckViewTest, Defaults) {
    EXPECT_EQ(m_view->screenWidth, 1024);
    EXPECT_EQ(m_view->screenHeight, 768);
    EXPECT_EQ(m_view->fogStart, 300.0f);
    EXPECT_EQ(m_view->fogEnd, 1000.0f);
    EXPECT_EQ(m_view->renderState, 0x80000CC0u);
    EXPECT_EQ(m_view->GetLightCount(), 3);
    m_view->SetRenderState(0xFFFFFFFFu);
    EXPECT_EQ(m_view->renderState, 0x80000CC0u);
    m_view->SetRenderState(0);
    EXPECT_EQ(m_view->renderState, 0x40u);
}

TEST_F(LckViewTest, SphereTest) {
    struct Case {
        float x, y, radius;
        int32_t visible;
    };
    // The default camera 200 units from the origin; at that depth one pixel
    // is about 0.23 units, so the screen's half width is about 116 units.
    const Case cases[] = {
        {0.0f, 0.0f, 10.0f, 1},
        {-1000.0f, 0.0f, 10.0f, 0},  // wholly left
        {1000.0f, 0.0f, 10.0f, 0},   // wholly right
        {0.0f, 600.0f, 10.0f, 0},    // wholly above
        {0.0f, -600.0f, 10.0f, 0},   // wholly below
        {-120.0f, 0.0f, 10.0f, 1},   // over the left edge
        {0.0f, 90.0f, 10.0f, 1},     // over the top edge
    };
    for (const Case& c : cases) {
        const LckVec3 centre = {c.x, c.y, 0.0f, 1.0f};
        EXPECT_EQ(m_view->IsSphereVisible(&centre, c.radius, nullptr, nullptr), c.visible) << c.x << "," << c.y;
    }
    const LckVec3 ahead = {0.0f, 0.0f, 0.0f, 1.0f};
    float x = 0.0f, y = 0.0f;
    ASSERT_EQ(m_view->IsSphereVisible(&ahead, 10.0f, &x, &y), 1);
    EXPECT_FLOAT_EQ(x, 512.0f);
    EXPECT_FLOAT_EQ(y, 384.0f);
    // Its near side in the eye's plane: not visible, no division by zero.
    const LckVec3 eyePlane = {0.0f, 0.0f, 210.0f, 1.0f};
    EXPECT_EQ(m_view->IsSphereVisible(&eyePlane, 10.0f, &x, &y), 0);
}

TEST_F(LckViewTest, WorldToScreenAgreesWithTheSphereTest) {
    EXPECT_EQ(LckWorldToScreen(nullptr, nullptr, nullptr), 0);
    LckSetCurrentView(nullptr);
    const LckVec3 p = {40.0f, -25.0f, 30.0f, 1.0f};
    float sx = 0.0f, sy = 0.0f;
    EXPECT_EQ(LckWorldToScreen(&p, &sx, &sy), 0);  // no current view
    LckSetCurrentView(m_view);
    EXPECT_EQ(LckCurrentCamera(), m_view->GetCamera());

    // The view matrix and a projection of the camera's angle, as a draw
    // context hands them over.
    LckCamera* camera = m_view->GetCamera();
    camera->aspect = 1024.0f / 768.0f;
    m_view->SetMatrix(camera->ViewMatrix());
    const float cot = 1.0f / LckTan16(camera->viewAngle / 2);
    LckMatrix& proj = m_view->projection;
    proj = {};
    proj.m[0] = cot / camera->aspect;
    proj.m[5] = cot;
    proj.m[10] = -1.0f / 9999.0f;  // the library's depth: -near to -1, -far to 0
    proj.m[11] = -1.0f;
    proj.m[14] = -10000.0f / 9999.0f;
    float x = 0.0f, y = 0.0f;
    // A point: the sphere test places the centre by its near side's depth.
    ASSERT_EQ(m_view->IsSphereVisible(&p, 0.0f, &x, &y), 1);
    ASSERT_EQ(LckWorldToScreen(&p, &sx, &sy), 1);
    EXPECT_NEAR(sx, x, 0.05f);
    EXPECT_NEAR(sy, y, 0.05f);
    EXPECT_GT(sx, 512.0f);  // right of centre and below it
    EXPECT_GT(sy, 384.0f);
    delete m_view;  // the current view is forgotten with it
    m_view = nullptr;
    EXPECT_EQ(LckGetCurrentView(), nullptr);
}

TEST_F(LckViewTest, LightRecordsAreTakenUntilReleased) {
    LckLightRecord* taken[3];
    for (LckLightRecord*& r : taken) {
        r = m_view->FindFreeLight();
        ASSERT_NE(r, nullptr);
        r->inUse = 1;
    }
    EXPECT_NE(taken[0], taken[1]);
    EXPECT_EQ(m_view->FindFreeLight(), nullptr);
    taken[1]->inUse = 0;
    EXPECT_EQ(m_view->FindFreeLight(), taken[1]);
    taken[1]->inUse = 1;
    m_view->ReleaseLights();
    EXPECT_EQ(m_view->FindFreeLight(), taken[0]);
}

TEST_F(LckViewTest, CameraSettersRefreshAndClearTheChangedFlag) {
    const LckVec3 eye = {0.0f, 0.0f, -50.0f, 1.0f}, target = {0.0f, 0.0f, 0.0f, 1.0f};
    const LckVec3 up = {0.0f, 1.0f, 0.0f, 0.0f};
    m_view->SetCameraUp(&eye, &target, &up, 4000, 2.0f, 500.0f, 1.5f);
    LckCamera* camera = m_view->GetCamera();
    EXPECT_EQ(camera->TakeChanged(), 0);
    EXPECT_EQ(camera->viewAngle, 4000);
    EXPECT_EQ(camera->farDist, 500.0f);
    EXPECT_NEAR(CameraSpacePoint(*camera, 0.0f, 0.0f, 0.0f).z, -50.0f, 1e-4f);
    m_view->SetCamera(&eye, &target, 4000, 2.0f, 500.0f, 1.5f, 0x4000);  // with a roll
    EXPECT_EQ(camera->TakeChanged(), 0);
    LckVec3 rolled = {};
    camera->GetUp(&rolled);
    EXPECT_NEAR(std::abs(rolled.x), 1.0f, 1e-3f);
}

TEST_F(LckViewTest, MatrixForwarding) {
    LckMatrix m;
    LckMtxIdentity(&m);
    m.m[12] = 7.0f;
    m_view->SetMatrix(&m);
    EXPECT_EQ(m_view->GetMatrix()->m[12], 7.0f);
    LckMatrix* pushed = m_view->PushMatrix();
    ASSERT_NE(pushed, nullptr);
    pushed->m[12] = 9.0f;
    EXPECT_EQ(m_view->GetMatrix(), pushed);
    EXPECT_EQ(m_view->PopMatrix()->m[12], 7.0f);
    EXPECT_EQ(m_view->PopMatrix(), nullptr);
}

TEST(LckViewFailTest, WithoutTheRuntimeHeapNothingIsMade) {
    LckView view(-1, 3);  // on the stack: its parts cannot be had
    EXPECT_NE(view.GetFlags() & LCK_OBJECT_FAILED, 0);
    EXPECT_EQ(view.GetCamera(), nullptr);
    EXPECT_EQ(view.GetMatrix(), nullptr);
    EXPECT_EQ(view.FindFreeLight(), nullptr);
    const LckVec3 centre = {0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(view.IsSphereVisible(&centre, 1.0f, nullptr, nullptr), 0);
}

}  // namespace
