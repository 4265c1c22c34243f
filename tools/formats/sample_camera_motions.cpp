#include "tools/formats/sample_camera_motions.h"

#include <cmath>

#include "graphics/lib/camera/qv_camera.h"
#include "graphics/lib/camera/qv_camera_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/camera_light_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/motion_writer.h"

std::vector<int32_t> SampleCameraMotionItems() {
    std::vector<int32_t> items = {2, 11, 12, 16, 17};
    for (int32_t item = 21; item <= 48; ++item) items.push_back(item);
    return items;
}

std::vector<uint8_t> SampleCameraMotion() { return SampleCameraMotionAt(SAMPLE_CAMERA_MOTION_DISTANCE); }

namespace {

std::vector<uint8_t> BossEndMotion() {
    QvCameraData d{};
    d.fov = SAMPLE_CAMERA_MOTION_FOV;
    d.aspect = 4.0f / 3.0f;
    d.nearDist = 1.0f;
    d.farDist = 1000.0f;
    const float r = SAMPLE_CAMERA_BOSS_END_RADIUS, h = SAMPLE_CAMERA_BOSS_END_HEIGHT;
    d.eye = {0, h, r};
    d.aim.target = {0, 0, 0};
    d.aim.up = {0, 1, 0};
    MotionBuilder b(QV_MOTION_CAMERA | QV_MOTION_PLAY_CLAMP, 0.0f, SAMPLE_CAMERA_BOSS_END_FRAMES);
    // Round the boss from one side of his front to the other, a key every
    // tenth of the way (the eye runs straight between keys).
    std::vector<QvMotionKeyTriple> eye;
    constexpr int kSteps = 10;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = float(i) / kSteps;
        const float a = (t - 0.5f) * SAMPLE_CAMERA_BOSS_END_TURN * 3.14159265f / 180.0f;
        eye.push_back({t * SAMPLE_CAMERA_BOSS_END_FRAMES, {.f = {r * std::sin(a), h, r * std::cos(a)}}});
    }
    b.Add<QvMotionKeyTriple>({QV_CAM_CHANNEL_EYE, QV_KEY_LINEAR, 0}, eye);
    return ChunkFileWrite({CameraWriteChunk(QV_CAMERA_UP_VECTOR, d), MotionWriteChunk("QKMC", b)});
}

}  // namespace

std::vector<uint8_t> SampleCameraMotionOfItem(int32_t item) {
    if (item == SAMPLE_CAMERA_BOSS_END_ITEM) return BossEndMotion();
    const bool paired = item == SAMPLE_CAMERA_PAIR_ITEMS[0] || item == SAMPLE_CAMERA_PAIR_ITEMS[1];
    if (!paired) return SampleCameraMotion();
    return SampleCameraMotionAt(SAMPLE_CAMERA_PAIR_DISTANCE, SAMPLE_CAMERA_PAIR_HEIGHT, SAMPLE_CAMERA_PAIR_SLIDE);
}

std::vector<uint8_t> SampleCameraMotionAt(float z, float h, float s) {
    QvCameraData d{};
    d.fov = SAMPLE_CAMERA_MOTION_FOV;
    d.aspect = 4.0f / 3.0f;
    d.nearDist = 1.0f;
    d.farDist = 1000.0f;
    d.eye = {-s, h, z};
    d.aim.target = {0, 0, 0};
    d.aim.up = {0, 1, 0};
    MotionBuilder b(QV_MOTION_CAMERA | QV_MOTION_PLAY_CLAMP, 0.0f, SAMPLE_CAMERA_MOTION_END);
    b.Add<QvMotionKeyTriple>({QV_CAM_CHANNEL_EYE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {-s, h, z}}}, {SAMPLE_CAMERA_MOTION_END, {.f = {s, h, z}}}});
    return ChunkFileWrite({CameraWriteChunk(QV_CAMERA_UP_VECTOR, d), MotionWriteChunk("QKMC", b)});
}
