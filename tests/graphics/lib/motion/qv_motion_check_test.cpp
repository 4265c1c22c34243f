/*
 * Builds a small motion file in memory, then overwrites single fields to see that a damaged file
 * is refused. Refusal can come at two stages: relocation, which gives a null motion, or
 * qvMotionCheck, which returns 0 when given the motion and the bounds of its image. A second test
 * pins the bytes per key for pairs of channel type and interpolation.
 */
#include "graphics/lib/motion/qv_motion_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/core/debug.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/motion_writer.h"

namespace {

// The writer's file form relocated into aligned storage.
struct Image {
    std::vector<uint64_t> storage;
    size_t size;
    // Points into storage, so it is valid only while this Image lives; a copied Image would still
    // point at the source's buffer.
    QvMotion* motion;
    explicit Image(const std::vector<uint8_t>& bytes)
        : storage(bytes.size() / 8 + 1), size(bytes.size()) {
        std::memcpy(storage.data(), bytes.data(), bytes.size());
        motion = MotionRelocateImage(storage.data(), size);
    }
    int Check() const {
        const auto* begin = reinterpret_cast<const uint8_t*>(storage.data());
        return qvMotionCheck(motion, begin, begin + size, "test");
    }
};

TEST(QvMotionCheck, KeyArraysMustHoldTheLayoutTheirChannelReads) {
    PlDebugSetLevel(0);
    // Node translation triples (16 bytes a key) and a camera target
    // component with Bezier keys (24 bytes a key).
    MotionBuilder b(QV_MOTION_NODE | 0x2 | QV_MOTION_PLAY_CLAMP, 0, 10);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {0, 0, 0}}}, {10, {.f = {1, 1, 1}}}});
    b.Add<QvMotionKeyBezier>({0x40000 | 0x1000000, QV_KEY_BEZIER, 1},
                             {{0, {.f = 0}, 0, 0, 1, 0}, {10, {.f = 1}, -1, 0, 0, 0}});
    const std::vector<uint8_t> file = b.BuildImage();
    {
        Image ok(file);
        ASSERT_NE(ok.motion, nullptr);
        EXPECT_EQ(ok.Check(), 1);
    }
    // The offsets follow a 24-byte header and 40-byte channel records: 24 + 28 is the first
    // channel's key count, 24 + 40 + 28 the second's. Three Bezier keys need 72 bytes where 48 are
    // stored; counted at 8 bytes a key they would seem to fit.
    const struct {
        const char* what;
        size_t at;
        int32_t value;
    } cases[] = {
        {"more keys than the image holds", 24 + 28, 100},
        {"Bezier keys read as 24 bytes each (the last array)", 24 + 40 + 28, 3},
        {"negative channel count", 12, -1},
        {"more channels than the image holds", 12, 40},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = file;
        std::memcpy(&bad[c.at], &c.value, 4);
        Image image(bad);
        // Either stage may refuse the image. The null test comes first so that Check never runs on
        // a failed relocation.
        EXPECT_TRUE(image.motion == nullptr || image.Check() == 0) << c.what;
    }
    // A reference past the image is refused by the relocation.
    std::vector<uint8_t> bad = file;
    const uint32_t past = uint32_t(file.size() + 8);
    std::memcpy(&bad[24 + 36], &past, 4);
    EXPECT_EQ(Image(bad).motion, nullptr);
}

TEST(QvMotionCheck, KeyBytesByRule) {
    EXPECT_EQ(qvNodeChannelKeyBytes(QV_CHANNEL_ROTATE | QV_CHANNEL_FORMAT_SHORT, QV_KEY_ROT_SLERP),
              8u);
    EXPECT_EQ(qvNodeChannelKeyBytes(QV_CHANNEL_QUATERNION, QV_KEY_ROT_SQUAD), 20u);
    // Zero is the answer for a pair that has no key size.
    EXPECT_EQ(qvNodeChannelKeyBytes(QV_CHANNEL_VISIBILITY, QV_KEY_LINEAR), 0u);
    EXPECT_EQ(qvNodeChannelKeyBytes(0x300, QV_KEY_LINEAR), 0u);
    EXPECT_EQ(qvCameraChannelKeyBytes(0x10000000 | 0x10, QV_KEY_HERMITE), 12u);
    EXPECT_EQ(qvCameraChannelKeyBytes(0x1C0000, QV_KEY_BEZIER), 0u);
    EXPECT_EQ(qvCameraChannelKeyBytes(0x2000000, QV_KEY_BEZIER), 24u);
    EXPECT_EQ(qvCameraChannelKeyBytes(0x80000000u, QV_KEY_STEP), 8u);
}

}  // namespace
