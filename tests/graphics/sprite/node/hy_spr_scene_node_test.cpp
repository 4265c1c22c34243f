// The runtime's 2-D scene nodes without GL: the "DBLK" loader factory, the
// order in which scene, texture list and texture are bound, the node's frame
// and animation operations, and the quads its player builds.
#include "graphics/sprite/node/hy_spr_scene_node.h"

#include <gtest/gtest.h>

#include <memory>

#include "effects/runtime/resource/lck_texture_resource.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/node/hy_spr_loaders.h"
#include "graphics/sprite/node/hy_spr_quad_player.h"
#include "tests/graphics/sprite/node/spr_block_record.h"
#include "tests/graphics/sprite/player/spr_flat_scene.h"

namespace {

// A loader read from its block.
LckElement* SprLoaded(const std::vector<uint8_t>& block) {
    // The record exists only during this call, while the loader is returned and lives on. The
    // caller owns the returned pointer, which is null when the block is not accepted.
    SprBlockRecord record(block);
    LckElement* loader = HySprCreateLoader(record.Record());
    if (loader != nullptr) loader->Read(record.Record());
    return loader;
}

TEST(HySprCreateLoader, TheContentTagChoosesTheLoader) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    const std::vector<uint8_t> scene = SprWriteScene(SprFlatScene(2));
    const std::vector<uint8_t> list = SprWriteTexList(SprTestTextures());
    std::vector<uint8_t> noDblk = scene;
    noDblk[0] = 'X';
    std::vector<uint8_t> otherTag = scene;
    // The content tag occupies bytes 4 to 7, behind the block tag. Overwriting it in place keeps
    // the block's length and the rest of its contents, so the tag alone decides this case.
    std::memcpy(otherTag.data() + 4, "ANIM", 4);
    // The 15-byte block still holds both tags, in bytes 0 to 7, so it can only be refused for its
    // length.
    const struct {
        const char* what;
        std::vector<uint8_t> block;
        uint32_t tag;  // 0: no loader
        uint32_t typeId;
    } cases[] = {
        {"a scene", scene, PlMakeTag("SCNE"), LckTypeKey("SCNE")},
        {"a texture list", list, PlMakeTag("TEXC"), LckTypeKey("TEXC")},
        {"another content tag", otherTag, 0, 0},
        {"no DBLK", noDblk, 0, 0},
        {"15 bytes", std::vector<uint8_t>(scene.begin(), scene.begin() + 15), 0, 0},
        {"empty", {}, 0, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<LckElement> loader(SprLoaded(c.block));
        if (c.tag == 0) {
            EXPECT_EQ(loader, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(loader, nullptr) << c.what;
        EXPECT_EQ(loader->GetTag(), c.tag) << c.what;
        EXPECT_EQ(loader->GetTypeId(), c.typeId) << c.what;
    }
    std::unique_ptr<LckElement> s(SprLoaded(scene));
    // The cast is unchecked and relies on the factory choosing the class by tag, which the loop
    // above has just confirmed for these two blocks.
    EXPECT_EQ(static_cast<HySprSceneLoader*>(s.get())->scene->GetPartCount(), 1);
    std::unique_ptr<LckElement> l(SprLoaded(list));
    EXPECT_EQ(static_cast<HySprTexListLoader*>(l.get())->list->GetCount(), 2);
    EXPECT_EQ(HySprCreateLoader(nullptr), nullptr) << "outside a resource chunk";
}

class HySprSceneNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        // The 40 given here comes back as the node's frame count and as the end frame in the
        // animation test.
        m_scene.reset(SprLoaded(SprWriteScene(SprFlatScene(2, 40))));
        m_list.reset(SprLoaded(SprWriteTexList(SprTestTextures())));
        m_texture.reset(new LckTextureResource);
        m_texture->Read(nullptr);
        m_node.reset(static_cast<HySprSceneNode*>(HySprSceneNode::Create()));
        ASSERT_NE(m_node, nullptr);
    }
    // Returns a borrowed pointer; the fixture keeps ownership, so the same resources can be bound
    // to several nodes in turn.
    LckElement* Resource(char c) const {
        return c == 'S' ? m_scene.get() : c == 'L' ? m_list.get() : m_texture.get();
    }

    LckRuntimeScope m_runtime;
    std::unique_ptr<LckElement> m_scene, m_list, m_texture;
    // Declared last and so destroyed first: the node is gone before the resources bound to it, and
    // those before the runtime.
    std::unique_ptr<HySprSceneNode> m_node;
};

TEST_F(HySprSceneNodeTest, ThePlayerIsMadeOnceSceneListAndTextureAreBound) {
    // The texture counts only when it is bound after the texture list, while the scene may come at
    // any point. In LTS the scene completes the set, but in TLS the early texture is lost and a
    // second one is needed, as TLST shows. LSTT checks that binding a further texture does not
    // replace the player.
    const struct {
        const char* order;  // S scene, L texture list, T texture
        int playerAfter;    // bind after which the player exists (0-based), -1 never
    } cases[] = {{"SLT", 2}, {"LTS", 2}, {"TLS", -1}, {"TLST", 3}, {"LSTT", 2}, {"SL", -1}};
    for (const auto& c : cases) {
        std::unique_ptr<HySprSceneNode> node(
            static_cast<HySprSceneNode*>(HySprSceneNode::Create()));
        HySprQuadPlayer* made = nullptr;
        for (int i = 0; c.order[i] != 0; ++i) {
            EXPECT_EQ(node->SetResource(Resource(c.order[i])), 1);
            if (i == c.playerAfter) {
                EXPECT_NE(node->GetPlayer(), nullptr) << c.order << " bind " << i;
                made = node->GetPlayer();
            } else if (made == nullptr) {
                EXPECT_EQ(node->GetPlayer(), nullptr) << c.order << " bind " << i;
            }
        }
        // Comparing with the remembered pointer covers both outcomes: the same player after later
        // binds, or still null for the orders that never complete.
        EXPECT_EQ(node->GetPlayer(), made) << c.order << ": made once";
    }
    EXPECT_EQ(m_node->SetResource(nullptr), 1);
}

TEST_F(HySprSceneNodeTest, FramesAndAnimationsWaitForThePlayer) {
    EXPECT_EQ(m_node->GetFrameCount(), 0.0f) << "no scene";
    // With no player yet these three calls must simply return. The frame count is 0 because there
    // is no scene to ask.
    m_node->SetFrame(3.0f);
    m_node->PlayAnimation(1);
    m_node->Draw(0);
    for (char c : {'S', 'L', 'T'}) m_node->SetResource(Resource(c));
    EXPECT_EQ(m_node->GetFrameCount(), 40.0f);
    HySprQuadPlayer* p = m_node->GetPlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsPlaying()) << "looping";
    EXPECT_EQ(p->GetElementLimit(), 5000);
    m_node->SetChannelFrame(7, 12.0f);
    EXPECT_EQ(p->GetFrame(), 12.0f);
    // Setting the frame evaluates the scene at once: the image is marked drawn although Draw has
    // not been called since the resources were bound.
    EXPECT_TRUE(p->GetImageState(1)->drawn) << "evaluated";
    // The switch takes effect within the call: nothing stays queued, and the frame is placed at
    // the end instead of at 0.
    m_node->PlayAnimation(2);
    EXPECT_EQ(p->GetAnimation(), 2);
    EXPECT_EQ(p->GetFrame(), 40.0f) << "at the end";
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(p->GetQueuedAnimation(), -1);
}

TEST_F(HySprSceneNodeTest, QuadsAreStripsPlacedByTheMatrixWithTheirOwnColoursAndBlend) {
    for (char c : {'S', 'L', 'T'}) m_node->SetResource(Resource(c));
    HySprQuadPlayer* p = m_node->GetPlayer();
    ASSERT_NE(p, nullptr);
    // Overwrites whatever evaluation left in image state 0 with known values, so the quad depends
    // only on these numbers, the player's settings and the matrix. The returned pointer lets a
    // test change one field afterwards.
    auto state = [&](uint32_t drawMode) {
        HySprImageState* s = p->GetImageState(0);
        *s = {};
        s->used = s->drawn = 1;
        // The corners are stored row by row: two at y = 20, then two at y = 60.
        const float corners[4][2] = {{10, 20}, {30, 20}, {10, 60}, {30, 60}};
        std::memcpy(s->corners, corners, sizeof corners);
        const uint8_t colours[4][4] = {
            {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
        std::memcpy(s->cornerColours, colours, sizeof colours);
        const float rect[4] = {0.1f, 0.2f, 0.3f, 0.4f};
        std::memcpy(s->rect, rect, sizeof rect);
        s->drawMode = drawMode;
        return s;
    };
    LckStripVertex v[4];
    int32_t blend = 0;

    state(0);
    ASSERT_TRUE(p->BuildQuad(0, nullptr, v, &blend));
    EXPECT_EQ(blend, 3);
    // The strip runs down each column, so output vertices 0, 1, 2, 3 take corners 0, 2, 1, 3. The
    // rectangle is read as left, top, right, bottom, which gives vertex 1 the left and bottom
    // values (0.1, 0.4).
    const float expected[4][4] = {
        {10, 20, 0.1f, 0.2f}, {10, 60, 0.1f, 0.4f}, {30, 20, 0.3f, 0.2f}, {30, 60, 0.3f, 0.4f}};
    // Red is in the highest byte and alpha in the lowest: corner 3 with (255, 255, 255, 128)
    // becomes 0xFFFFFF80. The blue of corner 2 arrives at vertex 1, so colours are reordered
    // together with the positions.
    const uint32_t colours[4] = {0xFF0000FFu, 0x0000FFFFu, 0x00FF00FFu, 0xFFFFFF80u};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[k].x, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(v[k].y, expected[k][1]) << k;
        EXPECT_FLOAT_EQ(v[k].u, expected[k][2]) << k;
        EXPECT_FLOAT_EQ(v[k].v, expected[k][3]) << k;
        EXPECT_EQ(v[k].colour, colours[k]) << k;
        EXPECT_EQ(v[k].z, -1.0f);
    }

    // The two high bits together flip the texture in both directions: vertex 0 reads (0.3, 0.4),
    // the opposite corner of the rectangle, instead of (0.1, 0.2). The low byte is separate and
    // selects the blend.
    state(0x400 | 0x800 | 0x02);
    ASSERT_TRUE(p->BuildQuad(0, nullptr, v, &blend));
    EXPECT_EQ(blend, 4) << "low byte non-zero: additive";
    EXPECT_FLOAT_EQ(v[0].u, 0.3f);
    EXPECT_FLOAT_EQ(v[0].v, 0.4f);

    // Scale 2 x 0.5 about the centre (20, 40), then moved by (100, 5).
    LckMatrix m = {};
    m.m[0] = 2.0f;
    m.m[5] = 0.5f;
    m.m[10] = 1.0f;
    m.m[15] = 1.0f;
    // The translation is in elements 12 and 13 of the flat array.
    m.m[12] = 100.0f;
    m.m[13] = 5.0f;
    state(0);
    p->SetColour(0.5f, 1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(p->BuildQuad(0, &m, v, &blend));
    // Corner 0 lies (-10, -20) from the centre, which scales to (-20, -10). The centre moves to
    // (20 + 100, 40 + 5) = (120, 45), so the vertex lands on (100, 35). Scaling about the origin
    // would put x at 2 * 10 + 100 = 120.
    EXPECT_FLOAT_EQ(v[0].x, 120.0f - 20.0f);
    EXPECT_FLOAT_EQ(v[0].y, 45.0f - 10.0f);
    EXPECT_FLOAT_EQ(v[3].x, 120.0f + 20.0f);
    EXPECT_FLOAT_EQ(v[3].y, 45.0f + 10.0f);
    // 255 * 0.5 = 127.5 is cut to 127, or 0x7F. The player's colour multiplies the corner's own
    // colour and does not replace it.
    EXPECT_EQ(v[0].colour, 0x7F0000FFu) << "red x 0.5, truncated";

    p->SetWords(1, 1);  // mirror X and Y
    p->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(p->BuildQuad(0, nullptr, v, &blend));
    // Mirroring negates the coordinates, 10 to -10 and 60 to -60, so the quad moves across the
    // origin. Flipping about its own centre would have kept it in the same place.
    EXPECT_FLOAT_EQ(v[0].x, -10.0f);
    EXPECT_FLOAT_EQ(v[3].y, -60.0f);
    // The mirror words stay set on the player until they are changed, so they are cleared before
    // the next checks.
    p->SetWords(0, 0);

    state(0)->used = 0;
    EXPECT_FALSE(p->BuildQuad(0, nullptr, v, &blend))
        << "used byte 0: not drawn even when drawn is set";
    // The reverse of the case above: used is set and drawn is not. A quad is built only when both
    // are set, and a false return tells the caller to skip the image.
    state(0)->drawn = 0;
    EXPECT_FALSE(p->BuildQuad(0, nullptr, v, &blend));
    EXPECT_FALSE(p->BuildQuad(5, nullptr, v, &blend));
}

}  // namespace
