// Under Xvfb in the game's own frame, pictures read from GL_BACK before the
// swap: a writer-made scene of a red and a green quad drawn by a sprite
// handle in the sprite pass shows both at their evaluated corners; the same
// scene as a 2-D scene node of an effect, queued in the same pass through
// the runtime, lands on the same pixels.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/effect/lck_draw_hook.h"
#include "effects/runtime/effect/lck_effect.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "game/sprite/handle/spr_anim.h"
#include "game/sprite/handle/spr_anim_player.h"
#include "graphics/sprite/node/hy_spr_quad_player.h"
#include "graphics/sprite/node/hy_spr_scene_node.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "tests/effects/runtime/effect/play_desc.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/sprite/spr_test_scene.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/support/bank_bytes.h"

namespace {

// Two parts, each one element showing a 40 x 30 quad of texture 0: red at
// (100, 80), green at (300, 200).
SprSceneDesc TwoQuads() {
    SprSceneDesc s;
    SprAnimationDesc still;
    still.frameCount = 60;
    const struct {
        float x, y;
        SprColour colour;
    } quads[2] = {{100.0f, 80.0f, {255, 0, 0, 255}}, {300.0f, 200.0f, {0, 255, 0, 255}}};
    for (uint32_t i = 0; i < 2; ++i) {
        SprPartDesc part;
        part.elements = {SprTestElement(10 + i, 1, quads[i].x, quads[i].y)};
        SprImageDesc image = SprTestImage(1, 40, 30, 0, 0);
        image.corners = {quads[i].colour, quads[i].colour, quads[i].colour, quads[i].colour};
        part.images = {image};
        s.parts.push_back(part);
        SprElementAnimDesc a;
        a.elementId = 10 + i;
        still.elements.push_back(a);
    }
    s.animations = {still};
    return s;
}

// A white 4 x 4 DDS.
std::vector<uint8_t> WhiteDds() { return SolidDds(0xFF, 0xFF, 0xFF); }

struct PixelBox {
    int x0, y0, x1, y1;  // screen pixels, y down
};

class SprPicture : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_sceneBytes = SprWriteScene(TwoQuads());
        m_listBytes = SprWriteTexList(SprTestTextures());
    }
    void TearDown() override {
        m_handle.Term();
        delete m_list;
        delete m_effect;
        m_set.reset();
        GameFrameTest::TearDown();
    }

    // The box of state i's corners.
    static PixelBox Box(const HySprImageState* s) {
        float x0 = s->corners[0][0], x1 = x0, y0 = s->corners[0][1], y1 = y0;
        for (int k = 1; k < 4; ++k) {
            x0 = std::min(x0, s->corners[k][0]), x1 = std::max(x1, s->corners[k][0]);
            y0 = std::min(y0, s->corners[k][1]), y1 = std::max(y1, s->corners[k][1]);
        }
        return {int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1)),
                int(std::lround(y1))};
    }
    // The box in the colour within a pixel of its edges, the background
    // two pixels outside them.
    void ExpectQuad(const PixelBox& b, uint8_t r, uint8_t g, uint8_t bl, const char* what) {
        const int wy = kH - b.y1;  // read back bottom-up
        const int w = b.x1 - b.x0, h = b.y1 - b.y0;
        EXPECT_TRUE(PictureMatchesColour({b.x0 + 1, wy + 1, w - 2, h - 2}, r, g, bl, 2)) << what;
        const uint32_t clear = GlGraphics::Pixel(5, 5);
        const uint8_t cr = uint8_t(clear >> 24), cg = uint8_t(clear >> 16),
                      cb = uint8_t(clear >> 8);
        EXPECT_TRUE(PictureMatchesColour({b.x0 - 3, wy, 1, h}, cr, cg, cb, 2)) << what << ": left";
        EXPECT_TRUE(PictureMatchesColour({b.x1 + 2, wy, 1, h}, cr, cg, cb, 2)) << what << ": right";
        EXPECT_TRUE(PictureMatchesColour({b.x0, wy - 3, w, 1}, cr, cg, cb, 2)) << what << ": below";
        EXPECT_TRUE(PictureMatchesColour({b.x0, wy + h + 2, w, 1}, cr, cg, cb, 2))
            << what << ": above";
    }

    std::vector<uint8_t> m_sceneBytes, m_listBytes;
    CSprTexList* m_list = nullptr;
    CSprAnim m_handle = {nullptr, nullptr, 0, 0, 1};
    std::unique_ptr<BankBytes> m_data, m_resources;
    std::unique_ptr<LckDataSet> m_set;
    LckEffect* m_effect = nullptr;
};

TEST_F(SprPicture, AHandleAndASceneNodeDrawTheTwoQuadsOnTheSamePixels) {
    m_list = new CSprTexList(m_listBytes.data(), uint32_t(m_listBytes.size()));
    ASSERT_EQ(m_handle.CreateFromScene(
                  new HySprScene(m_sceneBytes.data(), uint32_t(m_sceneBytes.size())), m_list, 5000),
              1);
    const PixelBox red = Box(m_handle.player->GetImageState(0));
    const PixelBox green = Box(m_handle.player->GetImageState(1));
    ASSERT_EQ(red.x1 - red.x0, 40);
    ASSERT_EQ(green.y1 - green.y0, 30);

    ASSERT_EQ(m_handle.Draw(nullptr), 1);
    AppFrame();
    ExpectQuad(red, 255, 0, 0, "handle, red");
    ExpectQuad(green, 0, 255, 0, "handle, green");
    HyFrameEnd();

    // The scene, its texture list and a white texture as resources of an
    // effect whose one leaf is a 2-D scene node.
    EffectLeafDesc leaf = PlayLeaf({});
    leaf.record.rendererKind = LCK_RENDERER_SPRITE_SCENE;
    leaf.resourceLists[0] = {0};
    leaf.resourceLists[1] = {1, 2};
    m_data =
        std::make_unique<BankBytes>(WriteEffectData({PlayEffect({PlayEmitter({leaf})})}));
    m_resources = std::make_unique<BankBytes>(
        WriteEffectResources({{"DBLK", 0, m_sceneBytes, 0, true},
                              {"DBLK", 0, m_listBytes, 0, true},
                              {"DDS ", 0, WhiteDds(), 0, true}}));
    m_set = std::make_unique<LckDataSet>(m_data->Data(), m_data->Size());
    ASSERT_EQ(m_set->BindResources(m_resources->Data(), m_resources->Size()), 1u);
    m_effect = new LckEffect(1.0f);
    ASSERT_EQ(m_effect->Bind(m_set.get(), 0, nullptr, nullptr), 1);
    m_effect->Advance(1.0f);
    m_effect->Execute();
    auto* node = dynamic_cast<HySprSceneNode*>(m_effect->GetFirstRenderer());
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->GetPlayer(), nullptr) << "scene, list and texture bound";
    node->SetFrame(0.0f);
    ASSERT_NE(RenderPassMgr_SetCurrent(SPR_RENDER_PASS), nullptr);
    ASSERT_EQ(LckDrawHookQueue(m_effect), 1);
    AppFrame();
    ExpectQuad(red, 255, 0, 0, "node, red");
    ExpectQuad(green, 0, 255, 0, "node, green");
    HyFrameEnd();
}

}  // namespace
