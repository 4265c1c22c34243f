// The camera node: a record sets the whole current camera through the node
// matrix; a motion sets only the parts its channels animate; a record whose
// format needs more bytes than its resource holds is refused.
#include "effects/runtime/renderer/lck_camera_node.h"

#include <gtest/gtest.h>

#include <cstring>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/resource/lck_chunk_resources.h"
#include "framework/core/address_word.h"
#include "graphics/lib/camera/qv_camera_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tests/effects/runtime/resource/resource_fixture.h"

namespace {

QvCameraData LookAtBody(QvVector eye, QvVector target) {
    QvCameraData d{};
    d.fov = 0x2000;
    d.aspect = 1.5f;
    d.nearDist = 2.0f;
    d.farDist = 500.0f;
    d.eye = eye;
    d.aim.target = target;
    return d;
}

void ExpectNear(const LckVec3& v, const LckVec3& expected, const char* what) {
    EXPECT_NEAR(v.x, expected.x, 0.05f) << what;
    EXPECT_NEAR(v.y, expected.y, 0.05f) << what;
    EXPECT_NEAR(v.z, expected.z, 0.05f) << what;
}

LckCamera* CurrentCamera() {
    LckView* view = LckGetCurrentView();
    return view != nullptr ? view->GetCamera() : nullptr;
}

TEST(LckCameraNodeTest, TwistRecordSetsTheCameraThroughTheNodeMatrix) {
    ResourceBinder binder;
    ASSERT_TRUE(binder.Ok());
    QvCameraData body = LookAtBody({0, 30, 40}, {0, 0, 0});
    body.aim.twist = 0x4000;
    // The motion chunk follows the 48-byte body in the file.
    LckDataSet& set = binder.Bind({{"QKIF", ResourceFile({CameraWriteChunk(QV_CAMERA_TWIST, body),
                                                           EmptyMotion("QKMC", QV_MOTION_CAMERA)})}});
    ASSERT_EQ(set.GetStatus(), uint32_t(LCK_SET_READY));
    LckCamera* camera = CurrentCamera();
    ASSERT_NE(camera, nullptr);
    camera->TakeChanged();

    LckCameraNode node;
    LckMtxTranslateXyz(&node.matrix, 10.0f, 0.0f, 0.0f, nullptr);
    LckMtxRotateY(&node.matrix, 0x4000, nullptr);
    EXPECT_EQ(node.SetResource(set.GetResource(0)), 1);
    ASSERT_NE(node.record, nullptr);
    EXPECT_EQ(node.record->camera.kind, uint32_t(QV_CAMERA_TWIST));
    EXPECT_EQ(node.record->camera.data, &node.record->area);
    EXPECT_EQ(std::memcmp(&node.record->area, &body, 48), 0);
    const uint8_t zeros[8] = {};
    EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(&node.record->area) + 48, zeros, 8), 0)
        << "only the 48 bytes of a twist body are copied";

    // Eye at the body's eye, target 100 ahead towards the body's target:
    // (0, 30, 40) - 100 * (0, 0.6, 0.8), both through the node matrix.
    LckVec3 p = {0, 30, 40, 1}, q = {0, -30, -40, 1}, eye, target;
    LckVecTransform(&p, &node.matrix, &p);
    LckVecTransform(&q, &node.matrix, &q);
    camera->GetEye(&eye);
    camera->GetTarget(&target);
    ExpectNear(eye, p, "eye");
    ExpectNear(target, q, "target");
    EXPECT_EQ(camera->viewAngle, 0x2000);
    EXPECT_FLOAT_EQ(camera->aspect, 1.5f);
    EXPECT_FLOAT_EQ(camera->nearDist, 2.0f);
    EXPECT_FLOAT_EQ(camera->farDist, 500.0f);
    EXPECT_EQ(camera->TakeChanged(), 1);
    // The up vector of the library's full form: the twist applied.
    QvCameraData full{};
    const QvCamera record{QV_CAMERA_TWIST, &body};
    qvCameraToLookAt(&full, &record);
    LckVec3 up;
    camera->GetUp(&up);
    ExpectNear(up, {full.aim.up.x, full.aim.up.y, full.aim.up.z, 0}, "up");
    EXPECT_GT(std::fabs(up.x) + std::fabs(up.z), 0.5f) << "the quarter twist turns up away from y";
}

TEST(LckCameraNodeTest, MotionOfTheTargetOnlyChangesOnlyTheTarget) {
    ResourceBinder binder;
    ASSERT_TRUE(binder.Ok());
    QvCameraData body = LookAtBody({0, 0, 50}, {0, 0, 0});
    body.aim.up = {0, 1, 0};
    MotionBuilder motion(QV_MOTION_CAMERA | QV_MOTION_PLAY_CLAMP, 0.0f, 10.0f);
    motion.Add<QvMotionKeyTriple>({QV_CAM_CHANNEL_TARGET, QV_KEY_LINEAR, 0},
                                  {{0, {.f = {0, 0, 0}}}, {10, {.f = {0, -100, 0}}}});
    LckDataSet& set = binder.Bind({{"QKIF", ResourceFile({CameraWriteChunk(QV_CAMERA_UP_VECTOR, body),
                                                           MotionWriteChunk("QKMC", motion)})}});
    ASSERT_EQ(set.GetStatus(), uint32_t(LCK_SET_READY));
    LckCamera* camera = CurrentCamera();
    ASSERT_NE(camera, nullptr);

    LckCameraNode node;
    node.SetResource(set.GetResource(0));
    ASSERT_NE(node.motion, nullptr);
    EXPECT_EQ(LckCameraMotionParts(node.motion), uint32_t(LCK_CAMERA_TARGET));
    // Every other part set to a value of the test's own.
    camera->SetEye(1, 2, 3);
    camera->SetUp(0, 0, 1);
    camera->viewAngle = 77;
    camera->nearDist = 7.0f;
    camera->farDist = 70.0f;
    camera->aspect = 0.7f;
    camera->TakeChanged();

    // Frame 5: the body's target at (0, -50, 0); the camera's target 100
    // from the eye (0, 0, 50) towards it.
    node.SetFrame(5.0f);
    node.Update();
    LckVec3 eye, target, up;
    camera->GetEye(&eye);
    camera->GetTarget(&target);
    camera->GetUp(&up);
    const float s = 100.0f / std::sqrt(2.0f);
    ExpectNear(target, {0, -s, 50 - s, 1}, "target");
    ExpectNear(eye, {1, 2, 3, 1}, "eye kept");
    ExpectNear(up, {0, 0, 1, 0}, "up kept");
    EXPECT_EQ(camera->viewAngle, 77);
    EXPECT_FLOAT_EQ(camera->nearDist, 7.0f);
    EXPECT_FLOAT_EQ(camera->farDist, 70.0f);
    EXPECT_FLOAT_EQ(camera->aspect, 0.7f);
    EXPECT_FLOAT_EQ(node.record->area.aim.target.y, -50.0f) << "the evaluated record is kept";

    // SetChannelFrame moves the same frame; the channel is not looked at.
    node.SetChannelFrame(3, 10.0f);
    node.Update();
    camera->GetTarget(&target);
    const float t = 100.0f / std::sqrt(5.0f);
    ExpectNear(target, {0, -2 * t, 50 - t, 1}, "target at frame 10");
}

TEST(LckCameraNodeTest, MotionPartsByTheFirstMatchingChannelKind) {
    const struct {
        uint32_t kind;
        uint32_t part;
    } cases[] = {
        {0x100, LCK_CAMERA_EYE},
        {0x800, LCK_CAMERA_ANGLES},
        {0x80000, LCK_CAMERA_TARGET},
        {0x10000000 | QV_CAM_CHANNEL_INT_WORDS, LCK_CAMERA_VIEW_ANGLE},
        {0x200000 | QV_CAM_CHANNEL_INT_SHORTS, LCK_CAMERA_TWIST},
        {0x400000, LCK_CAMERA_UP_POINT},
        {0x2000000, LCK_CAMERA_UP},
        {0x20000000, LCK_CAMERA_NEAR},
        {0x40000000, LCK_CAMERA_FAR},
        {0x80000000u, LCK_CAMERA_ASPECT},
        {0x10000000 | 0x200, LCK_CAMERA_EYE},
        {0x200000 | 0x1000000, LCK_CAMERA_TWIST},
        {0x8, 0},
    };
    MotionBuilder all(QV_MOTION_CAMERA, 0.0f, 10.0f);
    uint32_t union_ = 0;
    for (const auto& c : cases) {
        MotionBuilder one(QV_MOTION_CAMERA, 0.0f, 10.0f);
        one.Add<QvMotionKeyWord>({c.kind, QV_KEY_STEP, 0}, {{0, {.u = 0}}});
        EXPECT_EQ(LckCameraMotionParts(one.Build()), c.part) << std::hex << c.kind;
        all.Add<QvMotionKeyWord>({c.kind, QV_KEY_STEP, 0}, {{0, {.u = 0}}});
        union_ |= c.part;
    }
    EXPECT_EQ(LckCameraMotionParts(all.Build()), union_);
    EXPECT_EQ(LckCameraMotionParts(nullptr), 0u);
}

// A camera resource over a record of the test's: head, then 48 bytes of body.
class HeldCameraResource : public LckCameraResource {
public:
    HeldCameraResource(uint32_t format, size_t heldBytes) {
        m_tag = PlMakeTag("QXMC");
        std::memcpy(bytes, &format, 4);
        PlAddrWordSet(reinterpret_cast<uint32_t*>(bytes + 4), bytes + 8);
        const QvCameraData body = LookAtBody({0, 0, 10}, {0, 0, 0});
        std::memcpy(bytes + 8, &body, 48);
        camera = bytes;
        cameraData = {bytes, bytes + heldBytes};
    }
    alignas(8) uint8_t bytes[64] = {};
};

TEST(LckCameraNodeTest, RecordOutsideItsResourceRefused) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    LckCamera* camera = CurrentCamera();
    ASSERT_NE(camera, nullptr);
    const struct {
        uint32_t format;
        size_t held;
        bool taken;
    } cases[] = {
        {QV_CAMERA_TWIST, 56, true},
        {QV_CAMERA_EULER, 56, true},
        {QV_CAMERA_UP_VECTOR, 56, false},  // needs 56 bytes of body
        {QV_CAMERA_UP_POINT, 63, false},
        {QV_CAMERA_UP_VECTOR, 64, true},
        {QV_CAMERA_TWIST, 7, false},  // the head itself cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.format << std::dec << " in " << c.held);
        HeldCameraResource* resource = new HeldCameraResource(c.format, c.held);
        ASSERT_NE(resource, nullptr);
        uint32_t format = 0;
        EXPECT_EQ(resource->Body(&format) != nullptr, c.taken);
        camera->SetEye(5, 5, 5);
        LckCameraNode node;
        EXPECT_EQ(node.SetResource(resource), 1);
        EXPECT_EQ(node.record != nullptr, c.taken);
        LckVec3 eye;
        camera->GetEye(&eye);
        const bool lookAt = c.format != QV_CAMERA_EULER;
        ExpectNear(eye, c.taken && lookAt ? LckVec3{0, 0, 10, 1} : LckVec3{5, 5, 5, 1}, "eye");
        delete resource;
    }
}

}  // namespace
