/*
 * Makes camera motions as chunk files, each a camera description followed by the keys that move
 * its eye. An item number selects a shot, and the shot's constants become either a straight slide
 * between two points or a turn round a point. Slides all pass through one builder, so their lens
 * and length are set in one place. No state is kept between calls.
 */
#include "tools/formats/sample_camera_motions.h"

#include <cmath>

#include "graphics/lib/camera/qv_camera.h"
#include "graphics/lib/camera/qv_camera_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/camera_light_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/motion_writer.h"

// The order must stay ascending: the writer of "common" pads with empty items up to each number
// and skips any number it has already passed.
std::vector<int32_t> SampleCameraMotionItems() {
    std::vector<int32_t> items = {2, 11, 12, 16, 17};
    for (int32_t item = 21; item <= 48; ++item) items.push_back(item);
    return items;
}

std::vector<uint8_t> SampleCameraMotion() { return SampleCameraMotionAt(SAMPLE_CAMERA_MOTION_DISTANCE); }

// Both radius and height run linearly from their first to their second value along the turn, so
// equal pairs give a level arc.
std::vector<uint8_t> SampleCameraRoundMotion(const SampleCameraRound& round) {
    const float* p = round.target;
    QvCameraData d{};
    d.fov = round.fov;
    d.aspect = 4.0f / 3.0f;
    d.nearDist = 1.0f;
    d.farDist = round.farDist;
    d.aim.target = {p[0], p[1], p[2]};
    d.aim.up = {0, 1, 0};
    MotionBuilder b(QV_MOTION_CAMERA | QV_MOTION_PLAY_CLAMP, 0.0f, round.frames);
    // From one side of the front to the other, a key every tenth of the way
    // (the eye runs straight between keys).
    std::vector<QvMotionKeyTriple> eye;
    // Ten steps give eleven keys. With a turn of 240 degrees each step is 24 degrees, and at
    // radius 40 the straight run between keys dips about 0.9 inside the circle.
    constexpr int kSteps = 10;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = float(i) / kSteps;
        // Centred on zero, which is +z: 240 degrees runs from -120 to 120 and faces the front
        // halfway, at frame 225 of 450.
        const float a = (t - 0.5f) * round.turn * 3.14159265f / 180.0f;
        const float r = round.radius[0] + t * (round.radius[1] - round.radius[0]);
        const float h = round.height[0] + t * (round.height[1] - round.height[0]);
        eye.push_back({t * round.frames, {.f = {p[0] + r * std::sin(a), p[1] + h, p[2] + r * std::cos(a)}}});
    }
    // The description starts the eye where the first key puts it, so the two agree at frame 0.
    d.eye = {eye[0].value.f[0], eye[0].value.f[1], eye[0].value.f[2]};
    b.Add<QvMotionKeyTriple>({QV_CAM_CHANNEL_EYE, QV_KEY_LINEAR, 0}, eye);
    // Two equal keys hold the target still over the whole length. Otherwise it is given by the
    // camera description alone.
    if (round.keyTarget)
        b.Add<QvMotionKeyTriple>({QV_CAM_CHANNEL_TARGET, QV_KEY_LINEAR, 0},
                                 {{0, {.f = {p[0], p[1], p[2]}}}, {round.frames, {.f = {p[0], p[1], p[2]}}}});
    return ChunkFileWrite({CameraWriteChunk(QV_CAMERA_UP_VECTOR, d), MotionWriteChunk("QKMC", b)});
}


// The item groups do not overlap, so the order of the tests is free. Numbers in no group, such as
// 11 or 41, get the plain slide, and so would a number that holds no camera motion.
std::vector<uint8_t> SampleCameraMotionOfItem(int32_t item) {
    if (item == SAMPLE_CAMERA_BOSS_END_ITEM) {
        const float r = SAMPLE_CAMERA_BOSS_END_RADIUS, h = SAMPLE_CAMERA_BOSS_END_HEIGHT;
        return SampleCameraRoundMotion({{0, 0, 0}, {r, r}, {h, h}, SAMPLE_CAMERA_BOSS_END_TURN,
                                        SAMPLE_CAMERA_BOSS_END_FRAMES, SAMPLE_CAMERA_MOTION_FOV, 1000.0f, false});
    }
    for (const int32_t intro : SAMPLE_CAMERA_INTRO_ITEMS) {
        if (item == intro) return SampleCameraSideMotion();
    }
    if (item >= SAMPLE_CAMERA_OPENING_ITEMS[0] && item <= SAMPLE_CAMERA_OPENING_ITEMS[1]) {
        const float h = SAMPLE_CAMERA_OPENING_HEIGHT;
        // Eye and target share the height, which keeps the view level.
        return SampleCameraSlide({-SAMPLE_CAMERA_MOTION_SLIDE, h, SAMPLE_CAMERA_MOTION_DISTANCE},
                                 {SAMPLE_CAMERA_MOTION_SLIDE, h, SAMPLE_CAMERA_MOTION_DISTANCE}, {0, h, 0});
    }
    const bool paired = item == SAMPLE_CAMERA_PAIR_ITEMS[0] || item == SAMPLE_CAMERA_PAIR_ITEMS[1];
    if (!paired) return SampleCameraMotion();
    return SampleCameraMotionAt(SAMPLE_CAMERA_PAIR_DISTANCE, SAMPLE_CAMERA_PAIR_HEIGHT, SAMPLE_CAMERA_PAIR_SLIDE);
}

std::vector<uint8_t> SampleCameraMotionAt(float z, float h, float s) {
    return SampleCameraSlide({-s, h, z}, {s, h, z}, {0, 0, 0});
}

// The plain slide with its axes swapped: the distance lies along x and the eye moves along z, from
// (40, 3, -10) to (40, 3, 10).
std::vector<uint8_t> SampleCameraSideMotion() {
    const float d = SAMPLE_CAMERA_MOTION_DISTANCE, h = SAMPLE_CAMERA_MOTION_HEIGHT, s = SAMPLE_CAMERA_MOTION_SLIDE;
    return SampleCameraSlide({d, h, -s}, {d, h, s}, {0, 0, 0});
}

// Only the eye is keyed, so the view turns to keep the fixed target as the eye passes. The plain
// slide goes through (0, 3, 40) at frame 30.
std::vector<uint8_t> SampleCameraSlide(const std::array<float, 3>& from, const std::array<float, 3>& to,
                                       const std::array<float, 3>& target) {
    QvCameraData c{};
    c.fov = SAMPLE_CAMERA_MOTION_FOV;
    c.aspect = 4.0f / 3.0f;
    c.nearDist = 1.0f;
    c.farDist = 1000.0f;
    c.eye = {from[0], from[1], from[2]};
    c.aim.target = {target[0], target[1], target[2]};
    c.aim.up = {0, 1, 0};
    MotionBuilder b(QV_MOTION_CAMERA | QV_MOTION_PLAY_CLAMP, 0.0f, SAMPLE_CAMERA_MOTION_END);
    b.Add<QvMotionKeyTriple>({QV_CAM_CHANNEL_EYE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {from[0], from[1], from[2]}}},
                              {SAMPLE_CAMERA_MOTION_END, {.f = {to[0], to[1], to[2]}}}});
    return ChunkFileWrite({CameraWriteChunk(QV_CAMERA_UP_VECTOR, c), MotionWriteChunk("QKMC", b)});
}
