// The game frame under Xvfb: a quad queued in the "Game" pass by a packet
// callback reaches the window through the pass's buffer and the composite.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "game/flow/app/app_main.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "tests/support/gl_graphics.h"

namespace {

// The middle half of the pass.
void GreenQuad(HyDrawPacket*, HyDrawContext*, int32_t pass) {
    if (pass == 1) GlGraphics::Fill(0x00C800FFu, 0.5f);
}

}  // namespace

TEST(AppFrame, AQuadQueuedInTheGamePassIsComposited) {
    ScreenModeInit(0, nullptr, 1, 640);
    GlGraphics gl(640, 480);
    REQUIRE_GL_GRAPHICS(gl);
    AppSetExtraServiceCount(0);
    InitDeviceObjects(0);
    HyDrawContext* game = RenderPassMgr_SetCurrent(4);
    ASSERT_NE(game, nullptr);
    HyDrawPacket* packet = game->NewPrimPacket();
    ASSERT_NE(packet, nullptr);
    packet->callback = GreenQuad;
    AppFrame();
    const uint32_t centre = GlGraphics::Pixel(320, 240);
    const uint32_t corner = GlGraphics::Pixel(20, 20);
    EXPECT_EQ((centre >> 16) & 0xFF, 200u);
    EXPECT_EQ(centre >> 24, 0u);
    EXPECT_NE((corner >> 16) & 0xFF, 200u);  // outside the quad: the pass's clear colour
    HyFrameEnd();
    AppReleaseDeviceObjects();
}
