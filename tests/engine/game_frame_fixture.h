// The game frame in screen mode 1 (640 x 480) under Xvfb with the sample
// data's shader files: the working directory is a run folder whose "../fs"
// holds them, so the named programs (post effects) load as in the game.
// A test set up for another mode sets m_mode, m_width and m_height in its
// constructor; a test that reads no pixel sets m_unshaded there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "engine/post_effect/post_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/file/file_server.h"
#include "game/flow/app/app_main.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/sample_data_copy.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"
#include "tests/support/undrawn_frame.h"

class GameFrameTest : public ::testing::Test {
protected:
    static constexpr int kW = 640, kH = 480;

    void SetUp() override {
        ASSERT_TRUE(SampleDataCopy(m_dir.File("fs")));
        std::filesystem::create_directories(m_dir.File("run"));
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.File("run"));
        ASSERT_EQ(PlFileServerCreate(), 1);
        m_server = true;
        ScreenModeInit(0, nullptr, m_mode, m_mode == 1 ? kW : 800);
        // The game's own object heap: the stage tests hold a scene's banks
        // and the stage banks together, past the helper's default.
        HyGraphicsSetup game;
        AppFillGraphicsSetup(&game, m_width, m_height);
        m_gl = std::make_unique<GlGraphics>(m_width, m_height, 1 << 20, 64 * 1024, game.objectHeapSize);
        REQUIRE_GL_GRAPHICS(*m_gl);
        if (m_unshaded) m_undrawn.emplace();
        // The game's renderer registry becomes current, not the test
        // runtime's empty one: effect leaves get the game's renderers.
        LckRendererRegistryClear();
        AppSetExtraServiceCount(0);
        InitDeviceObjects(0);
        m_started = true;
        ASSERT_NE(PostEffect_Get(), nullptr);
    }
    void TearDown() override {
        if (m_started) {
            HyFrameEnd();
            AppReleaseDeviceObjects();
        }
        m_undrawn.reset();
        m_gl.reset();
        if (m_server) PlFileServerDestroy();
        std::filesystem::current_path(m_oldDir);
    }

    // A coloured quad (0xAARRGGBB) over the "Game" pass's screen rectangle
    // at view depth z (nearer hides farther).
    static void GameQuad(float x0, float y0, float x1, float y1, uint32_t colour, float z = -5.0f) {
        ASSERT_NE(RenderPassMgr_SetCurrent(RENDER_PASS_GAME), nullptr);
        const HyPrimColorVertex v[4] = {
            {x0, y0, z, colour}, {x1, y0, z, colour}, {x0, y1, z, colour}, {x1, y1, z, colour}};
        ASSERT_EQ(HyPrimBegin(), 1);
        ASSERT_EQ(HyPrimSetType(4, 0), 1);
        ASSERT_EQ(HyPrimAddBatchColor(v, 4, 4, nullptr), 1);
        ASSERT_EQ(HyPrimEnd(), 1);
    }

    // The frame (its post effects queued by the frame), read back before the
    // frame end.
    static void Frame() { AppFrame(); }
    static void EndFrame() { HyFrameEnd(); }

    int32_t m_mode = 1;
    int m_width = kW, m_height = kH;
    // Every frame of the test undrawn (for tests of game state only: the
    // game's draws all run, the rasteriser colours no pixel): a fraction of
    // the software renderer's processor time.
    bool m_unshaded = false;
    std::optional<UndrawnFrame> m_undrawn;
    TempDir m_dir;
    std::filesystem::path m_oldDir;
    std::unique_ptr<GlGraphics> m_gl;
    bool m_started = false;
    bool m_server = false;
};
