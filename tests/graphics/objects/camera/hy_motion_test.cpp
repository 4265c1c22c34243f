// Camera and light motions from writer-made chunk files: frames, a camera
// posed from its motion (with and without its own aspect), on top of its own
// view, a light set from its motion, and data too short for its form or type
// refused at construction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/lib/anim/qv_light_anim.h"
#include "graphics/lib/camera/qv_camera_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/camera/hy_camera_motion.h"
#include "graphics/objects/light/hy_light.h"
#include "graphics/objects/light/hy_light_motion.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/support/object_manager_scope.h"
#include "tools/formats/camera_light_writer.h"
#include "tools/formats/chunk_file_chunks.h"

namespace {

class MotionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()); }
    ObjectManagerScope m_scope;
};

// A camera at (0, 0, 10) looking at the origin, aspect 2, whose eye moves
// from x = 0 to x = 10 over frames 0 to 10.
std::vector<uint8_t> CameraFile() {
    QvCameraData d{};
    d.fov = 8191;
    d.aspect = 2.0f;
    d.nearDist = 1.0f;
    d.farDist = 100.0f;
    d.eye = {0, 0, 10};
    d.aim.target = {0, 0, 0};
    d.aim.up = {0, 1, 0};
    MotionBuilder b(QV_MOTION_CAMERA | QV_MOTION_PLAY_CLAMP, 0.0f, 10.0f);
    b.Add<QvMotionKeyTriple>({QV_CAM_CHANNEL_EYE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {0, 0, 10}}}, {10, {.f = {10, 0, 10}}}});
    return ChunkFileWrite({CameraWriteChunk(QV_CAMERA_UP_VECTOR, d), MotionWriteChunk("QKMC", b)});
}

// A red parallel light whose colour's green goes from 0 to 1 over 0 to 10.
std::vector<uint8_t> LightFile(size_t cutLightData = 0) {
    QvLightData d{};
    d.lit.colour[0] = 1.0f;
    d.lit.colour[3] = 1.0f;
    d.lit.intensity = 1.0f;
    d.lit.parallel.direction = {0, -1, 0};
    MotionBuilder b(QV_MOTION_LIGHT | QV_MOTION_PLAY_CLAMP, 0.0f, 10.0f);
    b.Add<QvMotionKeyWord>({0x400000, QV_KEY_LINEAR, 0}, {{0, {.f = 0}}, {10, {.f = 1}}});
    std::vector<uint8_t> data = LightWriteData(QV_LIGHTTYPE_PARALLEL, d);
    data.resize(data.size() - cutLightData);
    return ChunkFileWrite(
        {RecordWriteChunk("QKLI", QV_LIGHTTYPE_PARALLEL, data), MotionWriteChunk("QKML", b)});
}

TEST_F(MotionTest, ACameraFollowsItsMotionAndKeepsItsAspectWhenAsked) {
    const std::vector<uint8_t> file = CameraFile();
    HyCameraMotion motion(file.data(), file.size());
    ASSERT_FALSE(motion.IsFailed());
    EXPECT_EQ(motion.GetTag(), PlMakeTag("HCMT"));
    EXPECT_EQ(motion.GetStartFrame(), 0.0f);
    EXPECT_EQ(motion.GetEndFrame(), 10.0f);
    EXPECT_EQ(motion.AddFrame(5.0f)->GetFrame(), 5.0f);
    ASSERT_NE(motion.GetData(), nullptr);

    HyCamera camera;
    camera.SetAspect(1.5f);
    EXPECT_EQ(camera.ApplyMotion(&motion, 1), 1);
    QvVector4 eye;
    camera.GetPosition(&eye);
    EXPECT_NEAR(eye.x, 5.0f, 1e-4f);
    EXPECT_EQ(camera.GetAspect(), 1.5f);
    EXPECT_EQ(camera.GetFar(), 100.0f);
    EXPECT_EQ(camera.GetHolder()->dirty, 1);
    EXPECT_EQ(camera.ApplyMotion(&motion, 0), 1);
    EXPECT_EQ(camera.GetAspect(), 2.0f);
    EXPECT_EQ(camera.ApplyMotion(nullptr, 0), 1);
}

TEST_F(MotionTest, ARelativeMotionMultipliesTheOwnViewUntilTheNextChange) {
    const std::vector<uint8_t> file = CameraFile();
    HyCameraMotion motion(file.data(), file.size());
    motion.SetFrame(10.0f);
    HyCamera camera;
    camera.SetPositionXYZ(0, 0, 0);
    camera.SetTargetXYZ(0, 0, -1);
    camera.SetUpVectorXYZ(0, 1, 0);
    const QvMatrix own = *camera.GetViewMatrixPtr();
    ASSERT_EQ(camera.ApplyMotionRelative(&motion), 1);
    // Here the own view is the identity, so the product is the sample's view:
    // the eye at (10, 0, 10) goes to the origin.
    EXPECT_FLOAT_EQ(own.m[0], 1.0f);
    const QvVector eye{10, 0, 10};
    QvVector v;
    qvPointTransform(&v, camera.GetViewMatrixPtr(), &eye);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
    camera.MoveX(0.0f);
    qvPointTransform(&v, camera.GetViewMatrixPtr(), &eye);
    EXPECT_NEAR(v.x, 10.0f, 1e-4f);
}

TEST_F(MotionTest, ALightTakesItsMotionsFrame) {
    const std::vector<uint8_t> file = LightFile();
    HyLightMotion motion(file.data(), file.size());
    ASSERT_FALSE(motion.IsFailed());
    EXPECT_EQ(motion.GetTag(), PlMakeTag("HLMT"));
    EXPECT_EQ(motion.GetEndFrame(), 10.0f);
    motion.SetFrame(5.0f);
    HyLight light;
    ASSERT_EQ(light.ApplyMotion(&motion), 1);
    float c[4];
    light.GetColor(c);
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_NEAR(c[1], 0.5f, 1e-5f);
    QvVector d;
    light.GetDirection(&d);
    EXPECT_EQ(d.y, -1.0f);
    EXPECT_EQ(light.ApplyMotion(nullptr), 0);
}

TEST_F(MotionTest, DataTooShortForItsFormOrTypeIsRefused) {
    std::vector<uint8_t> shortLight = LightFile(20);  // 16 of 36 bytes, whatever the padding
    HyLightMotion light(shortLight.data(), shortLight.size());
    EXPECT_TRUE(light.IsFailed());
    EXPECT_EQ(HyErrorLastReport().code, 78);
    EXPECT_EQ(HyErrorLastReport().level, 3);
    EXPECT_FALSE(light.IsValid());
    EXPECT_EQ(light.GetStartFrame(), 0.0f);
    HyLight target;
    EXPECT_EQ(target.ApplyMotion(&light), 0);

    const std::vector<uint8_t> noCamera = LightFile();
    HyCameraMotion camera(noCamera.data(), noCamera.size());
    EXPECT_TRUE(camera.IsFailed());
    EXPECT_EQ(HyErrorLastReport().code, 76);
    EXPECT_EQ(camera.GetData(), nullptr);
    EXPECT_EQ(camera.GetEndFrame(), 0.0f);

    std::vector<uint8_t> cut = CameraFile();
    cut.resize(cut.size() / 2);
    HyCameraMotion truncated(cut.data(), cut.size());
    EXPECT_TRUE(truncated.IsFailed());
}

}  // namespace
