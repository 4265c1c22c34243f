// Type 501 on a model leaf with the runtime's own model node and
// writer-made files: after a chosen number of frames the node's matrix is
// the motion's pose at the frame played.
#include <gtest/gtest.h>

#include "effects/modules/motion/lck_motion_blocks.h"
#include "effects/runtime/model_node/lck_object_node.h"
#include "tests/effects/modules/recording_node_rig.h"
#include "tests/effects/runtime/model_node/model_node_fixture.h"
#include "tools/formats/effect_driver_blocks.h"

namespace {

class MotionModelTest : public ReaderGlTest {};

TEST_F(MotionModelTest, TheNodeMatrixIsTheMotionsPoseAtThePlayedFrame) {
    ResourceBinder binder;
    ASSERT_TRUE(binder.Ok());
    // Node 0 moves along x from 0 at frame 0 to 1 at frame 10.
    LckDataSet& files = binder.Bind({{"QKIF", QuadFile(false)}, {"QKIF", MoveMotionFile(1.0f)}});
    RigLeaf leaf;
    leaf.kind = 0;
    leaf.borrowed = {files.GetResource(0), files.GetResource(1)};
    leaf.lists[0] = {0};
    leaf.lists[1] = {1};
    leaf.resourceA = 0;
    leaf.factory = []() -> LckNode* { return new LckObjectNode; };
    LckMotionPlayBlock block{};
    block.speed = 0.5f;
    LckMotionPlayKey key{};
    key.end = -1.0f;
    NodeCallRig rig({EffectListsModule(501, block, std::vector<std::vector<LckMotionPlayKey>>{{key}}, 48)}, leaf);
    auto* node = dynamic_cast<LckObjectNode*>(rig.Leaf()->Renderer());
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->model, nullptr);
    // Frame n sets the node to frame (n - 1) x 0.5.
    for (int frame = 1; frame <= 9; ++frame) rig.Frame();
    LckMatrix out;
    ASSERT_EQ(node->GetNodeMatrix(&out, 0), 1);
    EXPECT_NEAR(out.m[12], 0.4f, 1e-4f);
    EXPECT_NEAR(out.m[13], 0.0f, 1e-4f);
    EXPECT_EQ(node->motion, static_cast<LckMotionResource*>(files.GetResource(1))->motion);
}

}  // namespace
