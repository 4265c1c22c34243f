// The game frame under Xvfb with one writer-made effect whose leaves are
// textured in one colour, bound with the game's module registry and queued
// by the draw hook into the "Game" pass each frame; pixels of world points
// on the z = 0 plane read from GL_BACK before the swap.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/effect/lck_draw_hook.h"
#include "effects/runtime/effect/lck_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/effects/runtime/effect/play_desc.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/engine/render_pass/game_pass_front_view.h"
#include "tests/support/bank_bytes.h"
#include "tests/support/gl_graphics.h"

class ModulePictureTest : public GameFrameTest {
protected:
    // Binds the effect with texture resource 0 of the given colour.
    void Play(const EffectDesc& effect, uint8_t red, uint8_t green, uint8_t blue) {
        m_colour[0] = red;
        m_colour[1] = green;
        m_colour[2] = blue;
        m_camera = GamePassFrontView(kW, kH);
        ASSERT_NE(m_camera, nullptr);
        m_data = std::make_unique<BankBytes>(WriteEffectData({effect}));
        m_resources = std::make_unique<BankBytes>(WriteEffectResources({{"DDS ", 0, SolidDds(red, green, blue), 0, true}}));
        ASSERT_NE(m_data->Data(), nullptr);
        m_set = std::make_unique<LckDataSet>(m_data->Data(), m_data->Size());
        ASSERT_EQ(m_set->BindResources(m_resources->Data(), m_resources->Size()), 1u);
        m_effect = new LckEffect(1.0f);
        ASSERT_EQ(m_effect->Bind(m_set.get(), 0, nullptr, nullptr), 1);  // the game's module registry
    }
    void TearDown() override {
        delete m_effect;
        m_effect = nullptr;
        m_set.reset();
        GameFrameTest::TearDown();
    }

    // One frame of the effect rendered; the picture is read before the
    // caller ends the frame with HyFrameEnd.
    void Render() {
        m_effect->Advance(1.0f);
        m_effect->Execute();
        EXPECT_NE(RenderPassMgr_SetCurrent(RENDER_PASS_GAME), nullptr);
        EXPECT_EQ(LckDrawHookQueue(m_effect), 1);
        AppFrame();
    }
    // The window pixel (read back bottom-up) of a world point on z = 0.
    void WindowPixel(float x, float y, int* wx, int* wy) {
        const QvVector point{x, y, 0.0f};
        float sx = 0.0f, sy = 0.0f;
        EXPECT_EQ(m_camera->ProjectPoint(&point, &sx, &sy, ViewMgr_GetPassScreen(RENDER_PASS_GAME)), 1);
        *wx = int(sx);
        *wy = kH - 1 - int(sy);
    }
    // One frame of the effect; the frame's pixel at each world point.
    std::vector<uint32_t> Frame(const std::vector<std::pair<float, float>>& points) {
        Render();
        std::vector<uint32_t> pixels;
        for (const auto& [x, y] : points) {
            int wx = 0, wy = 0;
            WindowPixel(x, y, &wx, &wy);
            pixels.push_back(GlGraphics::Pixel(wx, wy));
        }
        HyFrameEnd();
        return pixels;
    }

    // The texture's colour within 8 on each channel.
    bool IsTexture(uint32_t rgba) const {
        const auto near = [](uint32_t v, uint8_t want) { return v + 8 >= want && v <= uint32_t(want) + 8; };
        return near(rgba >> 24, m_colour[0]) && near((rgba >> 16) & 0xFF, m_colour[1]) &&
               near((rgba >> 8) & 0xFF, m_colour[2]);
    }

    HyCamera* m_camera = nullptr;
    std::unique_ptr<BankBytes> m_data, m_resources;
    std::unique_ptr<LckDataSet> m_set;
    LckEffect* m_effect = nullptr;
    uint8_t m_colour[3] = {};
};
