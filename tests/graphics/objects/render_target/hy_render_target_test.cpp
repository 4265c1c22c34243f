// Render targets under Xvfb: frame-buffer object attachments and their bind
// rules, the invalid-attachment message, the context's own pbuffer size,
// drawing into an FBO and into the six faces of a cube.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <memory>
#include <vector>

#include "graphics/lib/draw/qv_prim.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/render_target/hy_fbo_frame_buffer.h"
#include "graphics/objects/render_target/hy_main_context.h"
#include "graphics/objects/render_target/hy_pbuffer_context.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/render_target/hy_target_texture.h"
#include "graphics/objects/screen/hy_screen.h"
#include "graphics/objects/texture/hy_texture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/gl_graphics.h"

namespace {

// Tests that make surfaces declare their GlGraphics first, so reverse destruction order deletes
// each surface while that object still exists.
struct SurfaceDeleter {
    void operator()(HyTexSurface* s) const { delete s; }
};
using Surface = std::unique_ptr<HyTexSurface, SurfaceDeleter>;

// The tests pass 0xF5000000 for a colour target, 0xF7000000 for depth and 0xF9000000 for a cube.
// The null last argument means that no source data is handed in; the pixels come from what is
// drawn.
Surface RenderSurface(int32_t w, int32_t h, uint32_t code) {
    return Surface(new HyTexSurface(w, h, code, nullptr));
}

// Counts the attach calls that reach GL.
int g_attachCalls = 0;
PFNGLFRAMEBUFFERTEXTURE2DEXTPROC g_realAttach = nullptr;
void APIENTRY CountingAttach(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) {
    ++g_attachCalls;
    g_realAttach(target, attachment, textarget, texture, level);
}

// Replaces the library's attach pointer for the length of a scope. Create it after GL is up, since
// it saves whatever the pointer holds at that moment. Two must not overlap: the second would save
// CountingAttach as the real function, which would then call itself without end.
class AttachCounter {
public:
    AttachCounter() {
        g_realAttach = qvgl::glFramebufferTexture2DEXT;
        qvgl::glFramebufferTexture2DEXT = CountingAttach;
        // The count is a global, so a number left by an earlier counter has to go.
        g_attachCalls = 0;
    }
    ~AttachCounter() { qvgl::glFramebufferTexture2DEXT = g_realAttach; }
};

// A packet callback that fills the viewport with one colour.
uint32_t g_fillColour = 0;
// An execution calls the callback once for each of two passes, and the fill happens in just one of
// them. The colour is read when the packet is drawn, so the FillingContext built last decides it.
void FillCallback(HyDrawPacket*, HyDrawContext*, int32_t pass) {
    if (pass == 1) GlGraphics::Fill(g_fillColour);
}

// A draw context with a camera and a screen of the size, with one packet
// that fills its target.
struct FillingContext {
    HyDrawContext context{4};
    HyCamera camera;
    HyScreen* screen = new HyScreen;
    FillingContext(float width, float height, uint32_t rgba) {
        screen->SetViewport(0.0f, 0.0f, width, height);
        context.SetCamera(&camera);
        context.SetScreen(screen);
        context.NewPrimPacket()->callback = FillCallback;
        g_fillColour = rgba;
    }
    // The context lets go of the screen before the screen is released, so it does not keep a
    // pointer to an object that is on its way out.
    ~FillingContext() {
        context.SetScreen(nullptr);
        HyScreenRelease(screen);
    }
};

// Returns one texel of level 0 packed as 0xRRGGBBAA, the same order the fill colours use. Width
// and height must be the texture's real size, because glGetTexImage writes the whole level without
// a bound. For x = 10, y = 10 in a 512-wide texture the byte offset is (10 * 512 + 10) * 4 =
// 20520.
uint32_t TexturePixel(GLenum target, uint32_t name, int x, int y, int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // A cube face is a valid target for reading an image but not for binding, so faces bind the
    // whole cube map.
    glBindTexture(target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP, name);
    glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

// A 2D slot is attached only when it differs from the last bind, while a cube is attached on each
// bind, even for the same face twice. The counter shows both through the number of calls.
TEST(HyFBOFrameBuffer, UnchangedTwoDSlotsAreNotAttachedAgainCubeFacesAlways) {
    GlGraphics gl(64, 64);
    REQUIRE_GL_GRAPHICS(gl);
    Surface colour = RenderSurface(32, 32, 0xF5000000u);
    Surface depth = RenderSurface(32, 32, 0xF7000000u);
    Surface cube = RenderSurface(32, 32, 0xF9000000u);
    HyFBOFrameBuffer fbo(colour.get(), 0, 0);
    fbo.SetAttachment(HY_FBO_DEPTH_SLOT, depth.get());
    AttachCounter counter;
    fbo.Bind(HY_FBO_FACE_2D);
    const int first = g_attachCalls;
    EXPECT_GE(first, 2);  // colour and depth, and every empty slot once
    fbo.Bind(HY_FBO_FACE_2D);
    EXPECT_EQ(g_attachCalls, first);  // nothing changed: nothing attached

    HyFBOFrameBuffer cubeFbo(cube.get(), 0, 0);
    // The first bind also attaches slots that were never set up. Resetting the count after it
    // leaves just the face for the binds that follow.
    cubeFbo.Bind(0);
    g_attachCalls = 0;
    cubeFbo.Bind(1);
    EXPECT_EQ(g_attachCalls, 1);  // the face, again
    cubeFbo.Bind(1);
    EXPECT_EQ(g_attachCalls, 2);
    HyFBOUnbind();
}

// Slots count from 0, so the limit itself is the first index out of range and limit - 1 is the
// last usable one.
TEST(HyFBOFrameBuffer, AColourSlotPastTheDriversLimitIsReportedAndIgnored) {
    GlGraphics gl(16, 16);
    REQUIRE_GL_GRAPHICS(gl);
    Surface colour = RenderSurface(8, 8, 0xF5000000u);
    HyFBOFrameBuffer fbo(colour.get(), 0, 0);
    const int32_t limit = HyFBOFrameBuffer::MaxColourAttachments();
    ASSERT_GE(limit, 1);
    ASSERT_LT(limit, 16);
    DebugCapture capture;
    fbo.SetAttachment(limit, colour.get());
    // The whole text is compared, including its spelling and the missing space before the number:
    // a limit of 8 ends in "Attacment8".
    EXPECT_EQ(capture.Text(), "HyFBOFrameBuffer::Invalid Attacment" + std::to_string(limit) + "\n");
    EXPECT_EQ(fbo.GetAttachment(limit), nullptr);
    // Emptied so that the last comparison covers only the two valid calls below.
    capture.Clear();
    fbo.SetAttachment(HY_FBO_STENCIL_SLOT, colour.get());  // depth and stencil slots are fine
    fbo.SetAttachment(limit - 1, colour.get());
    EXPECT_EQ(capture.Text(), "");
}

// The context makes a pbuffer on its first texture execution and keeps it for as long as the
// target and the mode, the last argument, stay the same.
TEST(HyDrawContextTarget, TheOwnPbufferTakesTheScreenSizeAndIsKeptWhileTheTargetIs) {
    GlGraphics gl(64, 64);
    REQUIRE_GL_GRAPHICS(gl);
    Surface colour = RenderSurface(512, 512, 0xF5000000u);
    // The screen is deliberately smaller than the 512 x 512 texture, so the size queried below
    // shows which of the two the pbuffer follows.
    FillingContext filling(256.0f, 256.0f, 0x00FF00FF);
    HyDrawContext& context = filling.context;
    ASSERT_EQ(context.ExecuteToTextures(colour.get(), nullptr, 1, 0), 1);
    const unsigned long pbuffer = context.GetPbuffer();
    ASSERT_NE(pbuffer, 0u);
    unsigned int w = 0, h = 0;
    glXQueryDrawable(gl.Window().GetDisplay(), pbuffer, GLX_WIDTH, &w);
    glXQueryDrawable(gl.Window().GetDisplay(), pbuffer, GLX_HEIGHT, &h);
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(h, 256u);
    EXPECT_EQ(glXGetCurrentContext(), HyGetGLContext());  // back on the main context
    // Texel (10, 10) lies inside the 256 x 256 area that was drawn. The mask leaves alpha out of
    // the comparison.
    EXPECT_EQ(TexturePixel(GL_TEXTURE_2D, HyTargetTextureName(colour.get()), 10, 10, 512, 512) & 0xFFFFFF00u,
              0x00FF0000u);

    context.NewPrimPacket()->callback = FillCallback;
    ASSERT_EQ(context.ExecuteToTextures(colour.get(), nullptr, 1, 0), 1);
    EXPECT_EQ(context.GetPbuffer(), pbuffer);  // same texture and mode: kept
    ASSERT_EQ(context.ExecuteToTextures(colour.get(), nullptr, 1, 1), 1);
    EXPECT_EQ(context.GetPbuffer(), 0u);  // another mode: dropped
}

// The three channels differ, so a swapped channel would show as well as a lost one. The tolerance
// of 1 allows for rounding in the 8-bit conversions.
TEST(HyDrawContextTarget, AQuadDrawnIntoAnFBOKeepsItsColourWhenCopiedBack) {
    GlGraphics gl(64, 64);
    REQUIRE_GL_GRAPHICS(gl);
    Surface colour = RenderSurface(32, 32, 0xF5000000u);
    Surface depth = RenderSurface(32, 32, 0xF7000000u);
    HyFBOFrameBuffer fbo(colour.get(), 0, 0);
    fbo.SetAttachment(HY_FBO_DEPTH_SLOT, depth.get());
    FillingContext filling(32.0f, 32.0f, 0x3366CCFF);
    ASSERT_EQ(filling.context.ExecuteToFBO(&fbo, 1, 1, nullptr, nullptr), 1);
    const uint32_t pixel = TexturePixel(GL_TEXTURE_2D, HyTargetTextureName(colour.get()), 16, 16, 32, 32);
    EXPECT_NEAR(int(pixel >> 24), 0x33, 1);
    EXPECT_NEAR(int((pixel >> 16) & 0xFF), 0x66, 1);
    EXPECT_NEAR(int((pixel >> 8) & 0xFF), 0xCC, 1);
}

namespace {

// Fills the face with a colour that names the camera's view direction.
void DirectionCallback(HyDrawPacket*, HyDrawContext* context, int32_t pass) {
    // Encodes the view direction as a colour: a component near +1 gives 255, near -1 gives 64 and
    // near 0 gives 0. A face looking along -x therefore fills with 0x400000FF.
    if (pass != 1) return;
    const QvMatrix* view = context->GetViewMatrix();
    // Row 2 of the view matrix is the backward axis: the face looks along -z.
    const float dx = -view->m[2], dy = -view->m[6], dz = -view->m[10];
    // The faces are axis-aligned, so components lie close to -1, 0 or 1. Thresholds at half keep
    // rounding in the matrix from changing the colour.
    auto channel = [](float v) { return GLubyte(v > 0.5f ? 255 : (v < -0.5f ? 64 : 0)); };
    GlGraphics::Fill(uint32_t(channel(dx)) << 24 | uint32_t(channel(dy)) << 16 | uint32_t(channel(dz)) << 8 | 0xFF);
}

}  // namespace

TEST(HyDrawContextTarget, ACubeExecutionFillsTheSixFacesLookingAlongTheirAxes) {
    GlGraphics gl(64, 64);
    REQUIRE_GL_GRAPHICS(gl);
    Surface cube = RenderSurface(16, 16, 0xF9000000u);
    HyFBOFrameBuffer fbo(cube.get(), 0, 0);
    HyDrawContext context(4);
    HyCamera camera;  // looking along -z, y up: the faces are the world's axes
    const QvVector from = {0.0f, 0.0f, 0.0f}, to = {0.0f, 0.0f, -1.0f}, up = {0.0f, 1.0f, 0.0f};
    camera.SetPosition(&from);
    camera.SetTarget(&to);
    camera.SetUpVector(&up);
    context.SetCamera(&camera);
    context.NewPrimPacket()->callback = DirectionCallback;
    // The eye is away from the origin on purpose: it moves the viewpoint but must not change the
    // directions, which the colours encode.
    const QvVector eye = {1.0f, 2.0f, 3.0f};
    ASSERT_EQ(context.ExecuteCube(&fbo, &eye, nullptr, 1, 1), 1);
    EXPECT_EQ(context.GetCamera(), &camera);  // restored
    // In GL's face order: +x, -x, +y, -y, +z, -z. The 0x40 entries are the 64 that the callback
    // writes for a negative axis.
    const uint32_t expected[6] = {0xFF0000FFu, 0x400000FFu, 0x00FF00FFu, 0x004000FFu, 0x0000FFFFu, 0x000040FFu};
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(TexturePixel(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), HyTargetTextureName(cube.get()), 8,
                               8, 16, 16),
                  expected[face])
            << "face " << face;
    }
}

namespace {

int g_drawn = 0;
// Counts without looking at the pass, so one packet adds 2 for each complete execution.
void CountingCallback(HyDrawPacket*, HyDrawContext*, int32_t) { ++g_drawn; }

}  // namespace

// A failed start must report an error, draw nothing and leave no context marked as executing. The
// same context then has to work with a valid pbuffer.
TEST(HyDrawContextTarget, APbufferThatCannotBeMadeCurrentFailsTheExecutionWithoutDrawing) {
    GlGraphics gl(16, 16);
    REQUIRE_GL_GRAPHICS(gl);
    HyPbufferContext broken(0, 0);  // no pbuffer
    ASSERT_EQ(broken.GetPbuffer(), 0u);
    HyDrawContext context(4);
    HyCamera camera;
    context.SetCamera(&camera);
    context.NewPrimPacket()->callback = CountingCallback;
    g_drawn = 0;
    EXPECT_EQ(context.ExecuteToPbuffer(nullptr, nullptr, 1, &broken), 0);
    EXPECT_EQ(HyErrorLastReport().code, 94);
    EXPECT_EQ(g_drawn, 0);
    EXPECT_EQ(HyDrawContextGetExecuting(), nullptr);

    HyPbufferContext working(32, 32);
    ASSERT_NE(working.GetPbuffer(), 0u);
    // No packet is added for this run. The count of 2 shows that the failed execution left the
    // first packet in the list.
    EXPECT_EQ(context.ExecuteToPbuffer(nullptr, nullptr, 1, &working), 1);
    EXPECT_EQ(g_drawn, 2);  // both passes
    EXPECT_EQ(glXGetCurrentContext(), working.GetContext());  // it stays current
    // Unlike an execution to textures, this one leaves the pbuffer's context current, so the main
    // context is restored before the pbuffer object goes out of scope.
    HyRestoreMainContext();
    EXPECT_EQ(glXGetCurrentContext(), HyGetGLContext());
}
