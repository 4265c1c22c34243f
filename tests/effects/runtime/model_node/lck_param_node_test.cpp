// The parameter node: construction values, channel frames (channels outside
// 0..2 ignored), blend and texture index.
#include "effects/runtime/model_node/lck_param_node.h"

#include <gtest/gtest.h>

#include "framework/core/object.h"

TEST(LckParamNodeTest, ConstructionValues) {
    LckParamNode node;
    EXPECT_EQ(node.GetTag(), PlMakeTag("SBPM"));
    EXPECT_EQ(node.GetTextureIndex(), -1);
    EXPECT_EQ(node.GetBlendValue(), 0.0f);
    EXPECT_EQ(node.GetBlendWeight(), 0.0f);
    for (int32_t c = 0; c < LCK_CHANNEL_COUNT; ++c) EXPECT_EQ(node.GetChannelFrame(c), 0.0f);
    EXPECT_EQ(node.SetResource(nullptr), 0);
}

TEST(LckParamNodeTest, ChannelsOutsideTheThreeAreIgnored) {
    LckParamNode node;
    node.SetFrame(4.0f);
    node.SetChannelFrame(1, 5.0f);
    node.SetChannelFrame(2, 6.0f);
    node.SetChannelFrame(3, 99.0f);   // would land on the blend value
    node.SetChannelFrame(-1, 99.0f);  // would land on the reserved words
    EXPECT_EQ(node.GetChannelFrame(0), 4.0f);
    EXPECT_EQ(node.GetChannelFrame(1), 5.0f);
    EXPECT_EQ(node.GetChannelFrame(2), 6.0f);
    EXPECT_EQ(node.GetChannelFrame(3), 0.0f);
    EXPECT_EQ(node.GetChannelFrame(-1), 0.0f);
    EXPECT_EQ(node.GetBlendValue(), 0.0f);
    EXPECT_EQ(node.reserved[2], 0);

    node.SetBlend(0.25f, 0.75f);
    node.SetTextureIndex(2);
    EXPECT_EQ(node.GetBlendValue(), 0.25f);
    EXPECT_EQ(node.GetBlendWeight(), 0.75f);
    EXPECT_EQ(node.GetTextureIndex(), 2);
}
