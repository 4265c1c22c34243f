// A primitive list and a draw command queued in the "Game" pass reach the
// window through the game's own frame.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "game/flow/app/app_main.h"
#include "graphics/objects/draw_command/hy_draw_command.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "tests/support/gl_graphics.h"

TEST(AppFramePrimitives, AListQuadAndACommandQuadQueuedInTheGamePassAreDrawn) {
    ScreenModeInit(0, nullptr, 1, 640);
    GlGraphics gl(640, 480);
    REQUIRE_GL_GRAPHICS(gl);
    AppSetExtraServiceCount(0);
    InitDeviceObjects(0);
    HyDrawContext* game = RenderPassMgr_SetCurrent(4);
    ASSERT_NE(game, nullptr);
    // The left half by a list, the right half by a screen-space command, in
    // the pass's own screen coordinates.
    const float w = 640.0f, h = 480.0f;
    const HyPrimColorVertex left[4] = {{0, 0, -5, 0xFF00C800u},
                                       {w / 2, 0, -5, 0xFF00C800u},
                                       {0, h, -5, 0xFF00C800u},
                                       {w / 2, h, -5, 0xFF00C800u}};
    ASSERT_EQ(HyPrimBegin(), 1);
    ASSERT_EQ(HyPrimSetType(4, 0), 1);
    ASSERT_EQ(HyPrimAddBatchColor(left, 4, 4, nullptr), 1);
    ASSERT_EQ(HyPrimEnd(), 1);
    struct V16 {
        float x, y, z;
        uint32_t colour;
    };
    const V16 right[4] = {{w / 2, 0, -5, 0xFFC80000u},
                          {w, 0, -5, 0xFFC80000u},
                          {w / 2, h, -5, 0xFFC80000u},
                          {w, h, -5, 0xFFC80000u}};
    ASSERT_EQ(HyDrawCmd7(right, 4, 0), 1);
    AppFrame();
    // Below the sprite pass's 256 x 256 post-effect preview in the top left
    // corner (its program is not loaded here, so it draws plainly).
    const uint32_t l = GlGraphics::Pixel(160, 120), r = GlGraphics::Pixel(480, 120);
    EXPECT_EQ((l >> 16) & 0xFF, 200u);
    EXPECT_EQ(l >> 24, 0u);
    EXPECT_EQ(r >> 24, 200u);
    EXPECT_EQ((r >> 16) & 0xFF, 0u);
    HyFrameEnd();
    AppReleaseDeviceObjects();
}
