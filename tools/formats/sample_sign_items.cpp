/*
 * Supplies the Hong Kong bank writer with boxes, colours and motion images for its signs, lamps
 * and wall. The same box functions feed the model table and the collider lookup, so a model and
 * its hit mesh cannot drift apart. The table is built once and shared; boxes and motions are made
 * anew on each call. Item order is the caller's job: nothing here pads or numbers the bank.
 */
#include "tools/formats/sample_sign_items.h"

#include "graphics/lib/anim/qv_material_anim.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/motion_writer.h"

namespace {

SampleBox Centred(float hx, float hy, float hz) { return {{-hx, -hy, -hz}, {hx, hy, hz}}; }

// The box shrunk about its middle (a broken piece).
SampleBox Smaller(const SampleBox& b) {
    SampleBox s = b;
    for (int i = 0; i < 3; ++i) {
        // Half is 0.3 of the full extent, so the piece keeps 60 percent of each side: a sign's y
        // from 26 to 34 becomes 27.6 to 32.4.
        const float middle = 0.5f * (b.min[i] + b.max[i]), half = 0.3f * (b.max[i] - b.min[i]);
        s.min[i] = middle - half;
        s.max[i] = middle + half;
    }
    return s;
}

// Each number is an intact sign and the next one its broken piece (35 and 36), so two entries must
// never be adjacent.
constexpr int32_t kIntactSigns[] = {35, 38, 40, 42, 44, 46, 48, 50};

}  // namespace

SampleBox SampleSignBox() { return {{-6.0f, SAMPLE_SIGN_HANG - 4.0f, -1.0f}, {6.0f, SAMPLE_SIGN_HANG + 4.0f, 1.0f}}; }
SampleBox SampleLampBox() { return Centred(3.0f, 3.0f, 3.0f); }
SampleBox SampleHKWallBox(int32_t which) {
    return which == 0 ? SampleBox{{-40.0f, 0.0f, -2.0f}, {0.0f, 60.0f, 2.0f}}
                      : SampleBox{{0.0f, 0.0f, -2.0f}, {40.0f, 60.0f, 2.0f}};
}

const std::vector<SampleSignObject>& SampleSignObjects() {
    static const std::vector<SampleSignObject> objects = [] {
        std::vector<SampleSignObject> v;
        for (int32_t n : kIntactSigns) {
            v.push_back({n, SampleSignBox(), {0.9f, 0.2f, 0.6f}, false});
            v.push_back({n + 1, Smaller(SampleSignBox()), {0.3f, 0.3f, 0.3f}, false});
        }
        // Intact lamps take 78 to 83, their broken pieces 84 to 89.
        for (int32_t lamp = 0; lamp < 6; ++lamp) {
            v.push_back({78 + lamp, SampleLampBox(), {0.9f, 0.9f, 0.8f}, false});
            v.push_back({84 + lamp, Smaller(SampleLampBox()), {0.25f, 0.25f, 0.2f}, false});
        }
        // The glow: a flat box in front of the lamp (drawn turned half round).
        const float glow[3][3] = {{1.0f, 0.1f, 0.1f}, {0.1f, 1.0f, 0.1f}, {0.1f, 0.1f, 1.0f}};
        // The glow starts at z 3.5, half a unit clear of the lamp's front face at 3.
        for (int32_t g = 0; g < 3; ++g)
            v.push_back({229 + g, {{-4.0f, -4.0f, 3.5f}, {4.0f, 4.0f, 4.0f}}, {glow[g][0], glow[g][1], glow[g][2]}, false});
        // The two wall halves meet at x = 0. Object 240 is the last below SAMPLE_HONGKONG_OBJECTS;
        // a higher number would not be written.
        v.push_back({73, SampleHKWallBox(0), {0.7f, 0.6f, 0.5f}, true});
        v.push_back({77, SampleHKWallBox(0), {0.6f, 0.6f, 0.7f}, true});
        v.push_back({239, SampleHKWallBox(1), {0.5f, 0.7f, 0.5f}, true});
        v.push_back({240, SampleHKWallBox(1), {0.5f, 0.5f, 0.7f}, true});
        return v;
    }();
    return objects;
}

bool SampleSignColliderBox(int32_t item, SampleBox* out) {
    // On false the output stays untouched, and the bank writer then tries its ground items.
    if (item >= 541 && item <= 548) *out = SampleSignBox();
    else if (item == 580) *out = SampleLampBox();
    else if (item == 574 || item == 576) *out = SampleHKWallBox(0);
    else if (item == 650 || item == 651) *out = SampleHKWallBox(1);
    else return false;
    return true;
}

// Item 259 lies between the ranges and gets the debris motion instead.
bool SampleSignFallMotionItem(int32_t item) { return (item >= 251 && item <= 258) || (item >= 260 && item <= 267); }

std::vector<uint8_t> SampleSignLoopMotion(int32_t item) {
    // Material 0's diffuse colour through red, green and blue, each light
    // motion a little apart from the next.
    const float shift = float(item - SAMPLE_SIGN_LOOP_FIRST) * 0.05f;
    // The key at the end repeats the first one, so the colour does not jump when the cycle
    // restarts.
    const float end = SAMPLE_SIGN_LOOP_FRAMES;
    MotionBuilder b(QV_MOTION_MATERIAL, 0, end);
    b.Add<QvMotionKeyTriple>({QV_MAT_CHANNEL_DIFFUSE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {1.0f, shift, 0.2f}}},
                              {60.0f, {.f = {0.2f, 1.0f, shift}}},
                              {120.0f, {.f = {shift, 0.2f, 1.0f}}},
                              {end, {.f = {1.0f, shift, 0.2f}}}});
    return ChunkFileWrite({MotionWriteChunk("QKMA", b)});
}

std::vector<uint8_t> SampleSignFallMotion() {
    const float end = SAMPLE_SIGN_FALL_FRAMES;
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, end);
    // Linear keys give a quick 5 units in 9 frames, then 35 more over the remaining 201.
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {0, 0, 0}}},
                              {9.0f, {.f = {0, SAMPLE_SIGN_DROP_AT_9, 0}}},
                              {end, {.f = {0, -40.0f, 0}}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}
