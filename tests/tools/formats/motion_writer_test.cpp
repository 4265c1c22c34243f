// The motion writer lays channels out sorted by node, as the sampler's one
// pass in node order reads them, whatever order they were added in; the
// channels of one node keep their order and each keeps its own keys.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/motion_writer.h"

namespace {

TEST(MotionWriter, ChannelsAddedInAnyOrderAreWrittenSortedByNodeWithTheirKeys) {
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 10);
    const auto add = [&b](uint32_t kind, int32_t node, int32_t tag) {
        b.Add<QvMotionKeyWord>({kind, QV_KEY_LINEAR, node}, {{0, {.i = tag}}, {10, {.i = tag}}});
    };
    add(QV_CHANNEL_ROTATE_Z, 9, 1);
    add(QV_CHANNEL_ROTATE_X, 25, 2);
    add(QV_CHANNEL_ROTATE_Y, 5, 3);
    add(QV_CHANNEL_ROTATE_Y, 9, 4);
    add(QV_CHANNEL_ROTATE_X, 3, 5);
    const QvMotion* m = b.Build();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->channelCount, 5);
    const QvMotionChannel* c = qvMotionChannels(m);
    ASSERT_NE(c, nullptr);
    const struct {
        int32_t node;
        uint32_t kind;
        int32_t tag;
    } expected[] = {{3, QV_CHANNEL_ROTATE_X, 5},
                    {5, QV_CHANNEL_ROTATE_Y, 3},
                    {9, QV_CHANNEL_ROTATE_Z, 1},  // node 9's two channels in the order added
                    {9, QV_CHANNEL_ROTATE_Y, 4},
                    {25, QV_CHANNEL_ROTATE_X, 2}};
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c[i].node, expected[i].node);
        EXPECT_EQ(c[i].kind, expected[i].kind);
        ASSERT_EQ(c[i].keyCount, 2);
        const auto* keys = static_cast<const QvMotionKeyWord*>(qvChannelKeys(&c[i]));
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys[0].value.i, expected[i].tag);
        EXPECT_EQ(keys[1].value.i, expected[i].tag);
    }
}

}  // namespace
