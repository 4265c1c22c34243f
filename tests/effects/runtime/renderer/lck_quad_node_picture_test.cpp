// The textured-quad node on the driver with a writer-made DDS: its own quad
// in its colour, and the strip and billboard commands queued on it; pictures
// read from GL_BACK before any swap.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/base/maths/lck_matrix.h"
#include "effects/runtime/renderer/lck_quad_node.h"
#include "tests/effects/runtime/prim/prim_gl_test.h"
#include "tests/effects/runtime/resource/resource_fixture.h"

namespace {

class QuadNodePicture : public PrimGlTest {
protected:
    void SetUp() override {
        PrimGlTest::SetUp();
        // Returning from the base SetUp does not end this one, so a skip or a fatal failure there
        // has to be checked by hand. TearDown still runs after this early return and copes with
        // the null node and binder.
        if (IsSkipped() || HasFatalFailure()) return;
        binder_ = std::make_unique<ResourceBinder>();
        ASSERT_TRUE(binder_->Ok());
        // A white 4 x 4 RGBA texture.
        DdsDesc d;
        d.width = d.height = 4;
        DdsImage image = DdsMakeImage(d);
        ASSERT_FALSE(image.levels.empty());
        // Filling every byte also sets alpha to 255, so a drawn pixel depends only on the node,
        // strip or billboard colour.
        for (uint32_t i = 0; i < image.levels[0].bytes; ++i) image.bytes[image.levels[0].offset + i] = 0xFF;
        LckDataSet& set = binder_->Bind({{"DDS ", image.bytes}});
        texture_ = set.GetResource(0);
        ASSERT_NE(texture_, nullptr);
        node_ = new LckQuadNode;
        ASSERT_NE(node_, nullptr);
        node_->SetResource(texture_);
        // The node is moved to z -10, the depth for which Inside projects its rectangles. Changing
        // one without the other would put the checked pixels in the wrong place.
        LckMtxTranslateXyz(&node_->matrix, 0.0f, 0.0f, -10.0f, LckMtxIdentityConst());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        // The node refers to a texture owned by the binder's data set, so it goes before the
        // binder.
        delete node_;
        binder_.reset();
        PrimGlTest::TearDown();
    }

    // The window pixels inside an eye-space rectangle at z -10, one pixel in
    // from its projected edges.
    PictureRect Inside(float x0, float y0, float x1, float y1) const {
        float ax, ay, bx, by;
        Project(x0, y0, -10.0f, &ax, &ay);
        Project(x1, y1, -10.0f, &bx, &by);
        // Rounding inward and then stepping one more pixel keeps partly covered edge pixels out of
        // the check. With projected edges 10.3 and 20.7, left is 11 + 1 = 12 and the width is 20 -
        // 1 - 12 = 7, so pixels 12 to 18 are read.
        const int left = int(std::ceil(ax)) + 1, bottom = int(std::ceil(ay)) + 1;
        return {left, bottom, int(std::floor(bx)) - 1 - left, int(std::floor(by)) - 1 - bottom};
    }

    std::unique_ptr<ResourceBinder> binder_;
    LckElement* texture_ = nullptr;
    LckQuadNode* node_ = nullptr;
};

TEST_F(QuadNodePicture, OwnQuadDrawnAtOnceInItsColour) {
    node_->halfSize[0] = 2.0f;
    node_->halfSize[1] = 1.0f;
    // The corners are built from halfSize, so the rebuild must follow the change of size. The
    // colour is set after it on purpose: the picture can match only if Draw takes the node's
    // current colour.
    node_->RebuildQuad();
    const float colour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    for (int i = 0; i < 4; ++i) node_->colour[i] = colour[i];
    node_->Draw(0);
    // White texture times the colour, each byte truncated: (255, 127, 63).
    EXPECT_TRUE(PictureMatchesColour(Inside(-2, -1, 2, 1), 255, 127, 63, 2));
    EXPECT_TRUE(PictureMatchesColour(Inside(2.2f, -1, 3, 1), 0, 0, 0, 0)) << "right of the quad";
    EXPECT_TRUE(PictureMatchesColour(Inside(-2, 1.2f, 2, 2), 0, 0, 0, 0)) << "above the quad";
}

TEST_F(QuadNodePicture, StripAndBillboardCommandsDrawnWithTheNodeMatrix) {
    // The node's own quad would otherwise reach from -10 to 10 and cover each rectangle checked
    // below.
    node_->renderFlags |= LCK_NODE_COMMANDS_ONLY;
    // Vertex colours hold red in the highest byte and alpha in the lowest, so 0x00FF00FF is opaque
    // green and 0x0000FFFF opaque blue.
    const uint32_t green = 0x00FF00FF, blue = 0x0000FFFF;
    const LckStripVertex strip[4] = {{-4, 1, 0, green, 0, 0}, {-4, -1, 0, green, 0, 1},
                                     {-2, 1, 0, green, 1, 0}, {-2, -1, 0, green, 1, 1}};
    const LckStripsCommand strips = {strip, 4, 0};
    // A billboard is placed by its centre: x 3 with width 2 covers 2 to 4, and y 0 with height 2
    // covers -1 to 1, which is the rectangle read below.
    const LckBillboard billboard = {3, 0, 0, blue, 2, 2, 0, 0, 1, 1, 0, 0};
    const LckBillboardsCommand billboards = {&billboard, 1};
    ASSERT_NE(node_->AddCommand(LCK_QUAD_STRIPS, &strips), nullptr);
    ASSERT_NE(node_->AddCommand(LCK_QUAD_BILLBOARDS, &billboards), nullptr);
    node_->Draw(0);
    EXPECT_TRUE(PictureMatchesColour(Inside(-4, -1, -2, 1), 0, 255, 0, 2)) << "strip";
    EXPECT_TRUE(PictureMatchesColour(Inside(2, -1, 4, 1), 0, 0, 255, 2)) << "billboard";
    EXPECT_TRUE(PictureMatchesColour(Inside(-1.5f, -1, 1.5f, 1), 0, 0, 0, 0)) << "no own quad";
    EXPECT_EQ(node_->commandHead, nullptr);

    // The next frame draws nothing queued before.
    glClear(GL_COLOR_BUFFER_BIT);
    node_->Draw(0);
    // This one rectangle spans the former places of both the strip and the billboard, so either of
    // them drawn again would be seen.
    EXPECT_TRUE(PictureMatchesColour(Inside(-4, -1, 4, 1), 0, 0, 0, 0));
}

}  // namespace
