// The game frame under Xvfb with an effect instance: a writer-made effect
// (one emitter, one textured quad leaf, life 40) advanced, executed and
// queued by the draw hook into the "Game" pass each frame shows its texture
// at the projected point of its matrix, shows nothing once its life is
// over, and then reports finished. The leaf's quad node, drawn by the render
// queue, fills its projected rectangle in the effect's colour and nothing
// beside it; pictures read from GL_BACK before the swap.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/effect/lck_draw_hook.h"
#include "effects/runtime/effect/lck_effect.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/effects/runtime/effect/play_desc.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/engine/render_pass/game_pass_front_view.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/support/bank_bytes.h"
#include "tests/support/gl_graphics.h"
#include "tools/formats/effect_data_writer.h"

namespace {

constexpr uint8_t kRed = 0x30, kGreen = 0xA0, kBlue = 0xE0;

// One emitter made at bind, one quad leaf of the given half size spawned
// once, endless, texture resource 0, opaque, no modules; the effect lives 40.
EffectDesc QuadEffect(float halfWidth = 0.5f, float halfHeight = 0.5f) {
    EffectLeafDesc leaf = PlayLeaf({});
    leaf.record.blendMode = 0;
    leaf.record.kind8Param1 = halfWidth;
    leaf.record.kind8Param2 = halfHeight;
    leaf.resourceLists[0] = {0};
    EffectDesc effect = PlayEffect({PlayEmitter({leaf})});
    effect.record.life = 40.0f;
    return effect;
}

class EffectPassPicture : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_camera = GamePassFrontView(kW, kH);
        ASSERT_NE(m_camera, nullptr);
    }
    void TearDown() override {
        delete m_effect;
        m_set.reset();
        GameFrameTest::TearDown();
    }

    // One game frame: advance, execute, queue in the "Game" pass, render;
    // the pixel at (x, y) and at the away point before the frame end.
    uint32_t Frame(int x, int y) {
        m_effect->Advance(1.0f);
        m_effect->Execute();
        EXPECT_NE(RenderPassMgr_SetCurrent(RENDER_PASS_GAME), nullptr);
        EXPECT_EQ(LckDrawHookQueue(m_effect), 1);
        AppFrame();
        const uint32_t pixel = GlGraphics::Pixel(x, y);
        m_away = GlGraphics::Pixel(m_awayX, m_awayY);
        m_finished = m_effect->IsFinished();
        HyFrameEnd();
        return pixel;
    }

    // The effect bound to a data set of the effect and one DDS resource.
    void Bind(const EffectDesc& effect, const std::vector<uint8_t>& dds) {
        m_data = std::make_unique<BankBytes>(WriteEffectData({effect}));
        m_resources = std::make_unique<BankBytes>(WriteEffectResources({{"DDS ", 0, dds, 0, true}}));
        ASSERT_NE(m_data->Data(), nullptr);
        m_set = std::make_unique<LckDataSet>(m_data->Data(), m_data->Size());
        ASSERT_EQ(m_set->BindResources(m_resources->Data(), m_resources->Size()), 1u);
        ASSERT_NE(m_set->GetResource(0), nullptr);
        m_effect = new LckEffect(1.0f);
        ASSERT_EQ(m_effect->Bind(m_set.get(), 0, nullptr, nullptr), 1);
    }
    // The window position of a world point, read back bottom-up.
    void WindowPoint(float x, float y, float* wx, float* wy) {
        const QvVector point{x, y, 0.0f};
        float sx = 0.0f, sy = 0.0f;
        EXPECT_EQ(m_camera->ProjectPoint(&point, &sx, &sy, ViewMgr_GetPassScreen(RENDER_PASS_GAME)), 1);
        *wx = sx;
        *wy = float(kH) - sy;
    }

    HyCamera* m_camera = nullptr;
    std::unique_ptr<BankBytes> m_data, m_resources;
    std::unique_ptr<LckDataSet> m_set;
    LckEffect* m_effect = nullptr;
    int32_t m_finished = 0;
    int m_awayX = 0, m_awayY = 0;
    uint32_t m_away = 0;
};

bool IsTexture(uint32_t rgba) {
    const auto near = [](uint32_t v, uint8_t want) { return v + 8 >= want && v <= uint32_t(want) + 8; };
    return near(rgba >> 24, kRed) && near((rgba >> 16) & 0xFF, kGreen) && near((rgba >> 8) & 0xFF, kBlue);
}

TEST_F(EffectPassPicture, AQueuedEffectShowsItsTextureAtItsPointUntilItsLifeEnds) {
    Bind(QuadEffect(), SolidDds(kRed, kGreen, kBlue));
    if (HasFatalFailure()) return;

    // The effect stands at (1, 0.5, 0): the pass camera's point for it.
    m_effect->World()->m[12] = 1.0f;
    m_effect->World()->m[13] = 0.5f;
    const QvVector point{1.0f, 0.5f, 0.0f};
    float sx = 0.0f, sy = 0.0f;
    ASSERT_EQ(m_camera->ProjectPoint(&point, &sx, &sy, ViewMgr_GetPassScreen(RENDER_PASS_GAME)), 1);
    const int x = int(sx), y = kH - 1 - int(sy);  // read back bottom-up
    const QvVector away{-1.5f, -1.0f, 0.0f};
    float ax = 0.0f, ay = 0.0f;
    ASSERT_EQ(m_camera->ProjectPoint(&away, &ax, &ay, ViewMgr_GetPassScreen(RENDER_PASS_GAME)), 1);
    m_awayX = int(ax);
    m_awayY = kH - 1 - int(ay);

    for (int32_t frame = 1; frame < 40; ++frame) {
        const uint32_t at = Frame(x, y);
        ASSERT_TRUE(IsTexture(at)) << "frame " << frame << " pixel " << std::hex << at;
        EXPECT_FALSE(IsTexture(m_away)) << frame;
        EXPECT_EQ(m_finished, 0) << frame;
    }
    const uint32_t after = Frame(x, y);  // the execute that reaches 40 ends it
    EXPECT_FALSE(IsTexture(after)) << std::hex << after;
    EXPECT_EQ(m_finished, 1);
}

TEST_F(EffectPassPicture, AQueuedQuadNodeFillsItsRectangleInItsColour) {
    // A white texture under a quad of half size 1 x 0.5 at the origin.
    Bind(QuadEffect(1.0f, 0.5f), SolidDds(0xFF, 0xFF, 0xFF));
    if (HasFatalFailure()) return;
    const float colour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    for (int i = 0; i < 4; ++i) m_effect->Colour()[i] = colour[i];
    float left, top, right, bottom;
    WindowPoint(-1.0f, 0.5f, &left, &top);
    WindowPoint(1.0f, -0.5f, &right, &bottom);
    const int x0 = int(std::ceil(left)) + 1, x1 = int(std::floor(right)) - 1;
    const int y0 = int(std::ceil(bottom)) + 1, y1 = int(std::floor(top)) - 1;
    ASSERT_GT(x1 - x0, 8);
    ASSERT_GT(y1 - y0, 8);

    m_effect->Advance(1.0f);
    m_effect->Execute();
    ASSERT_NE(RenderPassMgr_SetCurrent(RENDER_PASS_GAME), nullptr);
    ASSERT_EQ(LckDrawHookQueue(m_effect), 1);
    AppFrame();
    const uint32_t clear = GlGraphics::Pixel(x0 - 40, y0);
    const uint8_t r = uint8_t(clear >> 24), g = uint8_t(clear >> 16), b = uint8_t(clear >> 8);
    // White texture times the colour, each byte truncated: (255, 127, 63).
    EXPECT_TRUE(PictureMatchesColour({x0, y0, x1 - x0, y1 - y0}, 255, 127, 63, 2));
    EXPECT_TRUE(PictureMatchesColour({x1 + 3, y0, 30, y1 - y0}, r, g, b, 2)) << "right of the quad";
    EXPECT_TRUE(PictureMatchesColour({x0, y1 + 3, x1 - x0, 30}, r, g, b, 2)) << "above the quad";
    EXPECT_TRUE(PictureMatchesColour({x0, y0 - 33, x1 - x0, 30}, r, g, b, 2)) << "below the quad";
    HyFrameEnd();
}

}  // namespace
