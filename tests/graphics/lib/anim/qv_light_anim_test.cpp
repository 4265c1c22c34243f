/*
 * Applies motion channels to light data and compares the raw output bytes with the source light. A
 * writer-made motion is applied at one frame into a separate output block, and values are looked
 * up at byte offsets, so the tests fix the layout of the light data as well as the results. The
 * last test turns to the motion check instead, which has to refuse a motion image whose channel
 * kinds need more key bytes than were written.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/lib/anim/qv_light_anim.h"
#include "graphics/lib/motion/qv_motion_check.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/lib/view/qv_light_slots.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/motion_writer.h"

namespace {

constexpr float kColour[4] = {0.1f, 0.2f, 0.3f, 1.0f};

// A source light and the entry that leads to it. The entry refers to this object's own `data`, so
// it can be used only while the Light lives.
struct Light {
    explicit Light(uint32_t type) {
        entry.type = type;
        // Position, angles and further values are all different numbers, so a value written to a
        // neighbouring slot changes the comparison.
        const QvVector pos{1, 2, 3}, target{0, 0, -1};
        const QvAngle angles[3] = {0x100, 0x200, 0x300};
        const float extra[4] = {5, 6, 7, 8};
        switch (type) {
            case QV_LIGHTTYPE_POINT: qvLightDataPoint(&data, kColour, 1.0f, &pos, 2.0f, 9.0f); break;
            case QV_LIGHTTYPE_SPOT:
                qvLightDataSpot(&data, kColour, 1.0f, &pos, &target, 0x800, 0x1000, 2.0f, 9.0f);
                break;
            case QV_LIGHTTYPE_PARALLEL_TARGET: qvLightDataTarget(&data, kColour, 1.0f, &pos, &target, extra); break;
            case QV_LIGHTTYPE_PARALLEL_ROT: qvLightDataRot(&data, kColour, 1.0f, &pos, 0, angles, extra); break;
            default: break;
        }
        PlAddrWordSet(&entry.data, &data);
    }
    // The entry is checked here, before the return, because it refers to the bytes of this local
    // block. Callers read just the bytes of the block they get back.
    QvLightAnimBlock Apply(const QvMotion* motion, float frame) {
        QvLightAnimBlock out;
        // With the block prefilled, a word that the apply call leaves unwritten shows up as 0xEE
        // bytes instead of passing by chance.
        std::memset(&out, 0xEE, sizeof out);
        qvLightAnimApply(&out, &entry, motion, frame);
        EXPECT_EQ(out.entry.type, entry.type);
        EXPECT_EQ(qvLightEntryData(&out.entry), out.bytes);
        return out;
    }
    QvLightData data{};
    QvLightEntry entry{};
};

// The block is a byte array, so the value is copied out rather than read through a cast pointer,
// which would break the aliasing rules.
float FloatAt(const QvLightAnimBlock& b, int at) {
    float f;
    std::memcpy(&f, b.bytes + at, 4);
    return f;
}
int32_t IntAt(const QvLightAnimBlock& b, int at) {
    int32_t i;
    std::memcpy(&i, b.bytes + at, 4);
    return i;
}

using Spec = MotionBuilder::ChannelSpec;

// The channel would set green to 0.9 in a light motion, but this motion carries the node flag, so
// all 44 bytes must equal the source. The size is the 8-byte entry plus the data: 8 + 44 = 52.
TEST(LightAnim, MotionWithoutTheLightBitLeavesACopy) {
    Light l(QV_LIGHTTYPE_POINT);
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_LOOP, 0, 10);
    b.Add<QvMotionKeyWord>({0x400000, QV_KEY_STEP, 0}, {{0, {.f = 0.9f}}});
    const QvLightAnimBlock out = l.Apply(b.Build(), 5);
    EXPECT_EQ(std::memcmp(out.bytes, &l.data, 44), 0);
    EXPECT_EQ(qvLightAnimSize(&l.entry, 44), 52u);
}

// The offsets follow from the layout: colour starts at 4, so green is at 8; the position starts at
// 24, so y is at 28; the target starts at 36, so z is at 44. The further values of a target light
// start at 48, which puts value 3 at 48 + 2 * 4 = 56. A rotation light has its angles at 40 to 51,
// so its further values start at 52.
TEST(LightAnim, ChannelsWriteTheirValueByLightType) {
    struct Case {
        const char* what;
        uint32_t type, kind, keyType;
        std::vector<QvMotionKeyWord> keys;
        int at;          // byte of the light data that changes
        float value;
    };
    const Case cases[] = {
        {"green of a point light", QV_LIGHTTYPE_POINT, 0x400000, QV_KEY_LINEAR, {{0, {.f = 0}}, {10, {.f = 1}}}, 8, 0.5f},
        {"intensity", QV_LIGHTTYPE_POINT, 0x2000000, QV_KEY_STEP, {{0, {.f = 3}}}, 20, 3.0f},
        {"position y", QV_LIGHTTYPE_SPOT, 0x200, QV_KEY_STEP, {{0, {.f = -4}}}, 28, -4.0f},
        {"outer distance", QV_LIGHTTYPE_SPOT, 0x8000000, QV_KEY_STEP, {{0, {.f = 50}}}, 60, 50.0f},
        {"inner distance is value 3 of a target light", QV_LIGHTTYPE_PARALLEL_TARGET, 0x4000000, QV_KEY_STEP, {{0, {.f = 70}}}, 56, 70.0f},
        {"target z", QV_LIGHTTYPE_PARALLEL_TARGET, 0x100000, QV_KEY_STEP, {{0, {.f = 2}}}, 44, 2.0f},
        {"further value 1", QV_LIGHTTYPE_PARALLEL_ROT, 0x40000000, QV_KEY_STEP, {{0, {.f = 11}}}, 52, 11.0f},
        {"further value 2", QV_LIGHTTYPE_PARALLEL_ROT, 0x80000000, QV_KEY_STEP, {{0, {.f = 12}}}, 56, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Light l(c.type);
        MotionBuilder b(QV_MOTION_LIGHT | QV_MOTION_PLAY_LOOP, 0, 10);
        b.Add<QvMotionKeyWord>({c.kind, c.keyType, 0}, c.keys);
        const QvLightAnimBlock out = l.Apply(b.Build(), 5);
        const int size = qvLightDataSize(c.type);
        // Walks the whole data word by word: the word at `at` must hold the new value and the
        // others must keep the source's exact bits, so a channel that writes too much fails too.
        for (int at = 0; at < size; at += 4) {
            if (at == c.at) {
                EXPECT_FLOAT_EQ(FloatAt(out, at), c.value);
            } else {
                EXPECT_EQ(std::memcmp(out.bytes + at, reinterpret_cast<const uint8_t*>(&l.data) + at, 4), 0) << "byte " << at;
            }
        }
    }
}

TEST(LightAnim, ShortAngleKeysAnimateTheOuterCone) {
    Light l(QV_LIGHTTYPE_SPOT);
    MotionBuilder b(QV_MOTION_LIGHT | QV_MOTION_PLAY_CLAMP, 0, 10);
    // Bit 0x10 goes with 16-bit keys, yet the result is stored as a 32-bit word. Frame 5 lies
    // halfway, so 0x1000 and 0x2000 give 0x1800.
    b.Add<QvMotionKeyShort>({0x20000000 | 0x10, QV_KEY_LINEAR, 0}, {{0, 0x1000}, {10, 0x2000}});
    const QvLightAnimBlock out = l.Apply(b.Build(), 5);
    EXPECT_EQ(IntAt(out, 52), 0x1800);
    EXPECT_EQ(IntAt(out, 48), 0x800);  // the inner cone as it was
}

TEST(LightAnim, RotationAnglesFollowTheRotationRule) {
    Light l(QV_LIGHTTYPE_PARALLEL_ROT);
    MotionBuilder b(QV_MOTION_LIGHT | QV_MOTION_PLAY_CLAMP, 0, 10);
    // The second angle is driven by an integer key, marked by bit 0x8. It lands at byte 44, while
    // the first angle at 40 keeps its source value 0x100.
    b.Add<QvMotionKeyWord>({0x1000 | 0x8, QV_KEY_STEP, 0}, {{0, {.i = 0x4000}}});
    const QvLightAnimBlock out = l.Apply(b.Build(), 5);
    EXPECT_EQ(IntAt(out, 40), 0x100);
    EXPECT_EQ(IntAt(out, 44), 0x4000);
}

// The motion itself runs to frame 10, but the channel is active for frames 0 to 4. Frame 3 gives
// the key's 3.0, and frame 5 falls back to the light's own intensity of 1.0 rather than holding
// the last key.
TEST(LightAnim, ChannelEndedBeforeTheFrameKeepsTheSourceValue) {
    Light l(QV_LIGHTTYPE_POINT);
    MotionBuilder b(QV_MOTION_LIGHT | QV_MOTION_PLAY_CLAMP, 0, 10);
    Spec spec{0x2000000, QV_KEY_STEP, 0};
    spec.activeStart = 0;
    spec.activeEnd = 4;
    b.Add<QvMotionKeyWord>(spec, {{0, {.f = 3}}});
    EXPECT_FLOAT_EQ(FloatAt(l.Apply(b.Build(), 3), 20), 3.0f);
    EXPECT_FLOAT_EQ(FloatAt(l.Apply(b.Build(), 5), 20), 1.0f);
}

// A spot light takes 64 bytes. One byte less gives size 0 and a debug message; exactly 64 gives 8
// + 64 = 72.
TEST(LightAnim, DataShorterThanItsTypeIsRefused) {
    Light l(QV_LIGHTTYPE_SPOT);
    DebugCapture capture(1);
    EXPECT_EQ(qvLightAnimSize(&l.entry, 63), 0u);
    EXPECT_TRUE(capture.Contains("needs 64")) << capture.Text();
    EXPECT_EQ(qvLightAnimSize(&l.entry, 64), 72u);
}

}  // namespace

namespace {

// Light and material channels are checked at the layouts their kinds read.
TEST(LightAnim, MotionCheckMeasuresLightAndMaterialKeys) {
    struct Case {
        const char* what;
        uint32_t flags, kind, type;
        int32_t node;
        bool accepted;
    };
    const Case cases[] = {
        {"light colour triple", QV_MOTION_LIGHT, 0xE00000, QV_KEY_LINEAR, 0, false},
        {"light intensity", QV_MOTION_LIGHT, 0x2000000, QV_KEY_LINEAR, 0, true},
        {"material diffuse triple", 0x10, 0xE00, QV_KEY_STEP, 0, false},
        {"material offsets pair", 0x10, 0x1800000, QV_KEY_STEP, 0, false},
        {"material alpha", 0x10, 0x1000, QV_KEY_STEP, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two 8-byte keys: enough for word keys, not for triples or pairs.
        MotionBuilder b(c.flags, 0, 10);
        b.Add<QvMotionKeyWord>({c.kind, c.type, c.node}, {{0, {.f = 1}}, {10, {.f = 2}}});
        std::vector<uint8_t> image = b.BuildImage();
        QvMotion* motion = MotionRelocateImage(image.data(), image.size());
        // Relocation has to succeed first, so that a refusal below comes from the check itself.
        ASSERT_NE(motion, nullptr);
        DebugCapture capture(0);
        EXPECT_EQ(qvMotionCheck(motion, image.data(), image.data() + image.size(), "test"), c.accepted ? 1 : 0);
    }
}

}  // namespace
