// The game frame under Xvfb with five quad leaves moved by translation
// modules: each of five emitters of a writer-made effect spawns one textured
// quad leaf (kind 8) whose sine swing (type 6, up and down) and goal walk
// (type 8, out along x to its own goal in 4 time units, then held) place
// it; the effect is queued by the draw hook into the "Game" pass each
// frame. Pictures read from GL_BACK before the swap, at frames 3 and 21.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "effects/modules/translation/lck_keyed_translation_blocks.h"
#include "effects/modules/translation/lck_translation_blocks.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/effect/lck_draw_hook.h"
#include "effects/runtime/effect/lck_effect.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/engine/render_pass/game_pass_front_view.h"
#include "tests/effects/runtime/effect/play_desc.h"
#include "tests/support/bank_bytes.h"
#include "tests/support/gl_graphics.h"
#include "tools/formats/effect_block_writer.h"

namespace {

constexpr uint8_t kRed = 0x30, kGreen = 0xA0, kBlue = 0xE0;
constexpr float kGoals[5] = {-1.6f, -0.8f, 0.0f, 0.8f, 1.6f};
constexpr float kHalf = 0.15f;  // quad half size
constexpr float kSwing = 0.5f;  // sine amplitude on y, period 80

// A quad leaf spawned once at bind, endless, texture resource 0, swinging
// and walking to its goal.
EffectEmitterDesc MovedQuadEmitter(float goal) {
    EffectLeafDesc leaf = PlayLeaf({});
    leaf.record.kind8Param1 = kHalf;
    leaf.record.kind8Param2 = kHalf;
    leaf.resourceLists[0] = {0};
    std::vector<EffectModuleDesc>& modules = leaf.groups[0].modules;
    modules.push_back(EffectBlockModule(6, LckMtsiBlock{80.0f, 0, 0, -kSwing, kSwing, 0, 0, 0.0f, 0, 1, 0}));
    const LckMtgoKey key = {{goal, 0.0f, 0.0f}, 0, 4.0f, 1.0f, 0, 0, 0, 0, 0};
    modules.push_back(EffectKeyedModule(8, LckMtgoBlock{{0}, 0}, std::vector<LckMtgoKey>{key}));
    return PlayEmitter({leaf});
}

class TranslationPicture : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_camera = GamePassFrontView(kW, kH);
        ASSERT_NE(m_camera, nullptr);
        EffectDesc effect;
        effect.record.life = -1.0f;
        for (float goal : kGoals) effect.emitters.push_back(MovedQuadEmitter(goal));
        m_data = std::make_unique<BankBytes>(WriteEffectData({effect}));
        m_resources = std::make_unique<BankBytes>(WriteEffectResources({{"DDS ", 0, SolidDds(kRed, kGreen, kBlue), 0, true}}));
        ASSERT_NE(m_data->Data(), nullptr);
        m_set = std::make_unique<LckDataSet>(m_data->Data(), m_data->Size());
        ASSERT_EQ(m_set->BindResources(m_resources->Data(), m_resources->Size()), 1u);
        m_effect = new LckEffect(1.0f);
        ASSERT_EQ(m_effect->Bind(m_set.get(), 0, nullptr, nullptr), 1);  // the game's module registry
    }
    void TearDown() override {
        delete m_effect;
        m_set.reset();
        GameFrameTest::TearDown();
    }

    // The frame's pixel at each world point, read before the frame ends.
    std::vector<uint32_t> Frame(const std::vector<std::pair<float, float>>& points) {
        m_effect->Advance(1.0f);
        m_effect->Execute();
        EXPECT_NE(RenderPassMgr_SetCurrent(RENDER_PASS_GAME), nullptr);
        EXPECT_EQ(LckDrawHookQueue(m_effect), 1);
        AppFrame();
        std::vector<uint32_t> pixels;
        for (const auto& [x, y] : points) {
            const QvVector point{x, y, 0.0f};
            float sx = 0.0f, sy = 0.0f;
            EXPECT_EQ(m_camera->ProjectPoint(&point, &sx, &sy, ViewMgr_GetPassScreen(RENDER_PASS_GAME)), 1);
            pixels.push_back(GlGraphics::Pixel(int(sx), kH - 1 - int(sy)));
        }
        HyFrameEnd();
        return pixels;
    }

    HyCamera* m_camera = nullptr;
    std::unique_ptr<BankBytes> m_data, m_resources;
    std::unique_ptr<LckDataSet> m_set;
    LckEffect* m_effect = nullptr;
};

bool IsTexture(uint32_t rgba) {
    const auto near = [](uint32_t v, uint8_t want) { return v + 8 >= want && v <= uint32_t(want) + 8; };
    return near(rgba >> 24, kRed) && near((rgba >> 16) & 0xFF, kGreen) && near((rgba >> 8) & 0xFF, kBlue);
}

TEST_F(TranslationPicture, FiveLeavesSwingAndWalkToTheirGoals) {
    // Frame n runs the modules at module time n - 1: the walk is at
    // (n - 1) / 4 of its way (held from n = 5), the swing at 4.5 (n - 1)
    // degrees.
    for (int32_t frame = 1; frame <= 21; ++frame) {
        if (frame != 3 && frame != 21) {
            Frame({});
            continue;
        }
        const float t = float(frame - 1);
        const float way = t >= 4.0f ? 1.0f : t / 4.0f;
        const float y = kSwing * std::sin(t * 4.5f * 3.14159265f / 180.0f);
        std::vector<std::pair<float, float>> points;
        for (float goal : kGoals) {
            points.push_back({goal * way, y});            // the quad
            points.push_back({goal * way, y - 3 * kHalf});  // below it
        }
        if (frame == 3) points.push_back({kGoals[0], y});  // the outer goal: not there yet
        const std::vector<uint32_t> pixels = Frame(points);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_TRUE(IsTexture(pixels[2 * i])) << "frame " << frame << " leaf " << i << std::hex << " " << pixels[2 * i];
            EXPECT_FALSE(IsTexture(pixels[2 * i + 1])) << "frame " << frame << " below leaf " << i;
        }
        if (frame == 3) {
            EXPECT_FALSE(IsTexture(pixels[10])) << "the first goal before the walk ends";
        }
    }
}

}  // namespace
