// The post effects in play: the game-play set-up's screen-effect task queues
// them once a frame, and with glare off nothing is laid over the picture
// (no dark square in the window's top-left corner).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render_pass/render_pass_mgr.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/scene_runner.h"

namespace {

constexpr int kWindowW = 640, kWindowH = 480;  // the fixture's window

// The whole window one flat grey, drawn just before the sprite pass: over
// the composited 3-D picture, under whatever the sprite pass lays over it.
void FlatGreyBeforeTheSpritePass(int32_t pass, int32_t phase) {
    if (pass != RENDER_PASS_SPRITE || phase != 0) return;
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    qvShaderResetCurrentKey();
    glViewport(0, 0, kWindowW, kWindowH);
    for (GLenum cap : {GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_FOG, GL_CULL_FACE}) glDisable(cap);
    for (GLenum unit = 1; qvgl::glActiveTexture != nullptr && unit < 8; ++unit) {
        qvgl::glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
    }
    if (qvgl::glActiveTexture != nullptr) qvgl::glActiveTexture(GL_TEXTURE0);
    GlGraphics::Fill(0xB0B0B0FFu);
}

// Mean of the red channel over a square of the back buffer, its top-left
// corner (x, y) counted from the window's top.
double MeanRed(int x, int y, int size, int windowHeight) {
    std::vector<uint8_t> p(size_t(size) * size * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, windowHeight - y - size, size, size, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    double sum = 0;
    for (size_t i = 0; i < p.size(); i += 4) sum += p[i];
    return sum / double(size_t(size) * size);
}

using PostEffectPlay = GameFrameTest;

TEST_F(PostEffectPlay, NoFrameOfAFightHasADarkSquareInTheTopLeftCorner) {
    SceneRunner scene;
    ASSERT_TRUE(scene.StartVersus(0, 0));
    ASSERT_TRUE(scene.RunToReady()) << "stopped in state " << scene.SetUp()->GetState();
    scene.Release();
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        RenderPassMgr_SetPassObserver(FlatGreyBeforeTheSpritePass);
        AppFrame();
        RenderPassMgr_SetPassObserver(nullptr);
        // The corner the preview covered (256 x 256) against the picture
        // right of it and below it.
        const double corner = MeanRed(8, 8, 240, kH);
        EXPECT_NEAR(corner, 0xB0, 3.0);
        EXPECT_NEAR(corner, MeanRed(kW - 248, kH - 248, 240, kH), 3.0);
        HyFrameEnd();
    }
}

}  // namespace
