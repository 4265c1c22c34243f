// The textured-quad node: its command list (inline record first, order kept,
// emptied by every draw), nothing drawn without a texture, the texture
// rectangle operations and the colour packing.
#include "effects/runtime/renderer/lck_quad_node.h"

#include <gtest/gtest.h>

#include <string>

#include "effects/runtime/resource/lck_texture_resource.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

// Records the draw slots it is asked for instead of drawing.
class RecordingQuadNode : public LckQuadNode {
public:
    void DrawStrips(const LckStripsCommand*) override { calls += "S"; }
    void DrawScreenStrips(const LckScreenStripsCommand*) override { calls += "C"; }
    void DrawBillboards(const LckBillboardsCommand*) override { calls += "B"; }
    void DrawLitBillboards(const LckLitBillboardsCommand*) override { calls += "L"; }
    void DrawScreenFill(const LckScreenFillCommand*) override { calls += "F"; }
    // The quad is logged only when a texture is set, so the textureless draw leaves the log empty
    // whether or not Draw calls this method.
    void DrawQuad() override { calls += texture != nullptr ? "Q" : ""; }
    std::string calls;
};

TEST(LckQuadNodeTest, CommandsQueuedInOrderAndEmptiedByDraw) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    RecordingQuadNode* node = new RecordingQuadNode;
    ASSERT_NE(node, nullptr);
    // The recording methods ignore their argument, so the address of one int can stand in for each
    // kind of command; it only has to be non-null.
    const int data = 0;
    EXPECT_EQ(node->AddCommand(LCK_QUAD_STRIPS, nullptr), nullptr);
    EXPECT_EQ(node->commandHead, nullptr) << "null data queues nothing";

    // Without a texture: nothing drawn, the list emptied anyway.
    EXPECT_EQ(node->AddCommand(LCK_QUAD_BILLBOARDS, &data), &node->firstCommand);
    node->Draw(0);
    EXPECT_EQ(node->calls, "");
    EXPECT_EQ(node->commandHead, nullptr);
    EXPECT_EQ(node->commandTail, nullptr);

    LckTextureResource* texture = new LckTextureResource;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(node->SetResource(texture), 1);
    EXPECT_EQ(node->GetTexture(), texture);
    LckQuadCommand* first = node->AddCommand(LCK_QUAD_BILLBOARDS, &data);
    LckQuadCommand* second = node->AddCommand(LCK_QUAD_STRIPS, &data);
    LckQuadCommand* third = node->AddCommand(LCK_QUAD_SCREEN_STRIPS, &data);
    node->AddCommand(9, &data);  // unknown kinds are skipped
    node->AddCommand(LCK_QUAD_LIT_BILLBOARDS, &data);
    node->AddCommand(LCK_QUAD_SCREEN_FILL, &data);
    // The earlier Draw emptied the list, so the inline record is free again and the first new
    // command gets it. Later commands need records of their own, which is why second must differ
    // from first.
    EXPECT_EQ(first, &node->firstCommand);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->next, third);
    // A value other than -1 is planted here so that the -1 checked after the draw must have been
    // written by Draw.
    node->lastCommandTexture = 3;
    node->Draw(0);
    // The node's own quad comes before the queued commands, and these follow in the order they
    // were added. Kind 9 sat between C and L and leaves no mark, and the commands after it still
    // run.
    EXPECT_EQ(node->calls, "QBSCLF");
    EXPECT_EQ(node->commandHead, nullptr);
    EXPECT_EQ(node->lastCommandTexture, -1);

    // 0x20000: the commands only.
    node->calls.clear();
    node->renderFlags |= LCK_NODE_COMMANDS_ONLY;
    node->AddCommand(LCK_QUAD_STRIPS, &data);
    node->Draw(0);
    EXPECT_EQ(node->calls, "S");
    // The node still points at the texture, so it is deleted first.
    delete node;
    delete texture;
}

TEST(LckQuadNodeTest, TextureRectangleOperations) {
    LckQuadNode node;
    EXPECT_EQ(node.GetTextureIndex(), 0);
    // A new node has half sizes of 10. Vertex 0 is the top left corner and vertex 3 the bottom
    // right one.
    EXPECT_FLOAT_EQ(node.vertices[0].x, -10.0f);
    EXPECT_FLOAT_EQ(node.vertices[0].y, 10.0f);
    EXPECT_FLOAT_EQ(node.vertices[3].x, 10.0f);
    EXPECT_FLOAT_EQ(node.vertices[3].y, -10.0f);
    EXPECT_EQ(node.vertices[2].colour, 0xFFFFFFFFu);

    // The offset moves both corners of the starting rectangle (0, 0, 1, 1) and keeps its size: 0 +
    // 0.25 and 1 + 0.25 across, 0 + 0.5 and 1 + 0.5 down.
    node.SetTexOffset(0, 0.25f, 0.5f);
    const float expected[4] = {0.25f, 0.5f, 1.25f, 1.5f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(node.texRect[i], expected[i]);
    // Strip order: (s0, t0), (s0, t1), (s1, t0), (s1, t1).
    EXPECT_FLOAT_EQ(node.vertices[1].u, 0.25f);
    EXPECT_FLOAT_EQ(node.vertices[1].v, 1.5f);
    EXPECT_FLOAT_EQ(node.vertices[2].u, 1.25f);
    EXPECT_FLOAT_EQ(node.vertices[2].v, 0.5f);

    // Unlike SetTexOffset this adds to the present rectangle, giving (0.75, 0, 1.75, 1).
    node.AddTexOffset(0, 0.5f, -0.5f);
    EXPECT_FLOAT_EQ(node.texRect[0], 0.75f);
    EXPECT_FLOAT_EQ(node.texRect[3], 1.0f);
    // Each of the four edges takes its own amount: 0.75 + 0.25 = 1, 0 + 0 = 0, 1.75 - 0.75 = 1 and
    // 1 + 1 = 2. The left and right edges now meet at 1, and a rectangle of no width is kept as it
    // is.
    node.AddTexRect(0, 0.25f, 0.0f, -0.75f, 1.0f);
    EXPECT_FLOAT_EQ(node.texRect[0], 1.0f);
    EXPECT_FLOAT_EQ(node.texRect[2], 1.0f);
    EXPECT_FLOAT_EQ(node.texRect[3], 2.0f);
    EXPECT_FLOAT_EQ(node.vertices[3].v, 2.0f);
}

TEST(LckQuadNodeTest, ColourPackedBytewiseTruncated) {
    const float colour[4] = {1.0f, 0.5f, 0.2f, 0.999f};
    // 255, 127.5 -> 127, 51.000004 -> 51, 254.7 -> 254.
    EXPECT_EQ(LckPackColour(colour), 0xFF7F33FEu);
    LckQuadNode node;
    // Green and blue stay at the node's starting value of 0, although a new node's vertices are
    // white. The node colour gets into the vertices only with RebuildQuad, which packs 0.5 as 0x7F
    // and gives 0x7F0000FF.
    node.colour[0] = 0.5f;
    node.colour[3] = 1.0f;
    node.halfSize[0] = 4.0f;
    node.RebuildQuad();
    EXPECT_EQ(node.vertices[1].colour, 0x7F0000FFu);
    EXPECT_FLOAT_EQ(node.vertices[1].x, -4.0f);
}

}  // namespace
