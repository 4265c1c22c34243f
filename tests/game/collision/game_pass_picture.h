// Picture checks of debug drawing in the "Game" pass of a 640 x 480 window:
// whether pixels near a screen point (y down) are lit, read from GL_BACK
// before any swap.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/post_effect_placeholder.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/support/gl_graphics.h"

namespace GamePassPicture {

constexpr int kWidth = 640, kHeight = 480;

// Any pixel of the 5 x 5 block around screen pixel (x, y) whose RGBA passes
// the check.
template <typename Check>
bool AnyNear(float x, float y, Check check) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = int(x) + dx, py = kHeight - 1 - (int(y) + dy);
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
            if (check(GlGraphics::Pixel(px, py))) return true;
        }
    }
    return false;
}

inline bool LitNear(float x, float y) {
    return AnyNear(x, y, [](uint32_t rgba) { return (rgba & 0xFFFFFF00u) != 0; });
}

// The window in screen mode 1 with the render passes and a camera on the
// "Game" pass, cleared to black.
class Scene : public ::testing::Test {
protected:
    Scene() : m_gl(ModeWidth(), kHeight) {}
    void SetUp() override {
        if (!m_gl.Window().Skip().empty()) GTEST_SKIP() << m_gl.Window().Skip();
        ASSERT_TRUE(m_gl.Window().Ok()) << m_gl.Window().Error();
        ASSERT_TRUE(m_gl.Started()) << HyErrorLastReport().code;
        PostEffectPlaceholderSet(0, -1);
        RenderPassMgr_Create();
        m_camera.emplace();
        m_game = RenderPassMgr_Get(RENDER_PASS_GAME);
        ASSERT_NE(m_game, nullptr);
        m_game->SetCamera(&*m_camera);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        if (!m_camera) return;
        if (m_game != nullptr) m_game->SetCamera(nullptr);
        HyDrawContextSetCurrent(nullptr);
        RenderPassMgr_Destroy();
        PostEffectPlaceholderSet(0, -1);
        m_camera.reset();
    }
    void Look(const QvVector& eye, const QvVector& target) {
        m_camera->SetPosition(&eye);
        m_camera->SetTarget(&target);
    }
    static int ModeWidth() {
        ScreenModeInit(0, nullptr, 1, kWidth);
        return kWidth;
    }

    GlGraphics m_gl;
    std::optional<HyCamera> m_camera;
    HyDrawContext* m_game = nullptr;
};

}  // namespace GamePassPicture
