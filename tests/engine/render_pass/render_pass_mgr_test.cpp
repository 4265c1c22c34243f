// The render passes under Xvfb: the "Game" pass double buffer and sizes, the
// output pass composite, the fade quad and the pass table's edges.
#include "engine/render_pass/render_pass_mgr.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>

#include "effects/base/view/lck_view.h"
#include "engine/post_effect/post_effect.h"
#include "engine/render_pass/render_pass_internal.h"
#include "framework/app/screen_mode.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_target/hy_fbo_frame_buffer.h"
#include "graphics/objects/render_target/hy_pbuffer_context.h"
#include "graphics/objects/render_target/hy_target_texture.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/support/gl_graphics.h"

namespace {

// The callback's parameters carry no colour, so the test that queues it passes the fill through
// this global, set before the render.
uint32_t g_fillColour = 0;

// The third argument is not a render pass index: the packet is queued on passes 4, 8 and 11, and
// the fill is expected from each of them although it happens only for the value 1.
void FillCallback(HyDrawPacket*, HyDrawContext*, int32_t pass) {
    if (pass == 1) GlGraphics::Fill(g_fillColour);
}

// Screen mode 1 (640 x 480, layout width 640) and the manager on a window of
// that size, every pass with a camera.
class PassTest : public ::testing::Test {
protected:
    // The screen mode comes first because the manager takes its sizes from it. A skip or a failed
    // assertion leaves SetUp early; the test body is then not run, but TearDown still is, with no
    // camera made and perhaps no manager.
    void SetUp() override {
        ScreenModeInit(0, nullptr, 1, 640);
        m_gl = std::make_unique<GlGraphics>(640, 480);
        if (!m_gl->Window().Skip().empty()) GTEST_SKIP() << m_gl->Window().Skip();
        ASSERT_TRUE(m_gl->Window().Ok()) << m_gl->Window().Error();
        ASSERT_TRUE(m_gl->Started()) << HyErrorLastReport().code;
        RenderPassMgr_Create();
        m_camera = std::make_unique<HyCamera>();
        // All passes share one camera through a raw pointer that the fixture owns, so the camera
        // has to outlive the manager.
        for (int32_t n = 0; n < RENDER_PASS_COUNT; ++n) RenderPassMgr_Get(n)->SetCamera(m_camera.get());
    }
    // Undoes SetUp backwards: the post effect and the manager go while the camera they may point
    // to is alive, and the camera goes before the graphics system it was made on. The screen mode
    // is global state, so it is put back to mode 1 for the next test.
    void TearDown() override {
        PostEffect_Destroy();
        RenderPassMgr_Destroy();
        m_camera.reset();
        m_gl.reset();
        ScreenModeInit(0, nullptr, 1, 640);
    }
    // The scissor test is turned off because glClear obeys the scissor box, and a box left by an
    // earlier render would keep part of the old picture. The viewport does not limit the clear; it
    // is reset for the drawing that follows.
    static void ClearWindow(float grey) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, 640, 480);
        glClearColor(grey, grey, grey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Declared before the camera, so member destruction in reverse order also ends the camera
    // first.
    std::unique_ptr<GlGraphics> m_gl;
    // Made once the graphics system (and its object manager) runs.
    std::unique_ptr<HyCamera> m_camera;
};

uint32_t Red(uint32_t rgba) { return rgba >> 24; }

}  // namespace

// The flip index is -1 while no buffers exist and 0 once Resize has made them. Each render of pass
// 4 moves it on by one of two: 0 to 1 makes the first texture the previous one, and the next flip
// brings it back as the current one.
TEST_F(PassTest, TheGamePassFlipsAtEachRenderAndTwiceLeavesTheSameTexture) {
    EXPECT_EQ(RenderPassMgr_GetFlipIndex(), -1);
    EXPECT_EQ(RenderPassMgr_GetGameTexture(), nullptr);
    RenderPassMgr_Resize();
    EXPECT_EQ(RenderPassMgr_GetFlipIndex(), 0);
    HyTexSurface* first = RenderPassMgr_GetGameTexture();
    ASSERT_NE(first, nullptr);
    RenderPassMgr_Render(4);
    EXPECT_EQ(RenderPassMgr_GetFlipIndex(), 1);
    EXPECT_EQ(RenderPassMgr_GetPrevGameTexture(), first);
    // Asking for pass 4 by number follows the flip too, so a caller must not keep the texture
    // across a render.
    EXPECT_EQ(RenderPassMgr_GetTexture(4), RenderPassMgr_GetGameTexture());
    RenderPassMgr_Render(4);
    EXPECT_EQ(RenderPassMgr_GetGameTexture(), first);
}

// Which pass counts as the output depends on both settings. The table expects pass 11 with filter
// 0 and glare 3; without a filter it expects pass 8 when the glare word is 3 and pass 4 when it is
// -1. Filter 9 gives the same results as -1.
TEST_F(PassTest, TheOutputPassIsCompositedOnlyWhenItQueuedAPacket) {
    RenderPassMgr_Resize();
    PostEffect_Create();  // its targets of passes 8 and 11 at the layout size
    // filter: the filter mode (-1 off; 9 is no filter).
    struct Case {
        int32_t filter, glare, pass;
        bool packet, composited;
    };
    // The seventh row is the one without a packet: pass 4 would be the output with these settings,
    // but an empty pass must leave the window black.
    const Case cases[] = {
        {-1, -1, 4, true, true}, {-1, -1, 8, true, false}, {-1, 3, 8, true, true},
        {-1, 3, 4, true, false}, {0, 3, 11, true, true},   {0, -1, 8, true, false},
        {-1, -1, 4, false, false}, {9, -1, 11, true, false}, {9, -1, 4, true, true},
        {9, 3, 8, true, true},
    };
    // Green on a window cleared to black: a green pixel can only come from the composite of this
    // case.
    g_fillColour = 0x00FF00FFu;
    for (const Case& c : cases) {
        PostEffect_SetMode(c.filter);
        PostEffect_Get()->glareWord = c.glare;
        ClearWindow(0.0f);
        if (c.packet) RenderPassMgr_Get(c.pass)->NewPrimPacket()->callback = FillCallback;
        RenderPassMgr_Render(c.pass);
        // Read while the frame is still open, since a buffer swap leaves the back buffer
        // undefined. The comparison masks off the low byte, so alpha does not matter.
        const uint32_t pixel = GlGraphics::Pixel(320, 240);
        EXPECT_EQ(pixel & 0xFFFFFF00u, c.composited ? 0x00FF0000u : 0u)
            << "filter " << c.filter << " glare " << c.glare << " pass " << c.pass;
        HyFrameEnd();
    }
}

// Pass 13 draws the fade over whatever the window holds, so the window is cleared to the same grey
// before each of the three renders; otherwise the fades would add up.
TEST_F(PassTest, ABlackFadeAtHalfLevelHalvesThePixel) {
    RenderPassMgr_Resize();  // fade on at level 0
    ClearWindow(0.8f);
    RenderPassMgr_Render(13);
    EXPECT_NEAR(int(Red(GlGraphics::Pixel(100, 100))), 204, 1);  // alpha 0: unchanged
    RenderPassMgr_SetFadeLevel(0.5f);
    // The colour's own alpha byte is 255, yet only half the darkening is expected: the level
    // decides how strongly the colour covers.
    RenderPassMgr_SetFadeColor(0x000000FFu);
    ClearWindow(0.8f);
    RenderPassMgr_Render(13);
    // 204 * (1 - 0.5) = 102. Half of 255 is no whole number, so an 8-bit alpha of 127 or 128 gives
    // 102.4 or 101.6; the tolerance is wider for that.
    EXPECT_NEAR(int(Red(GlGraphics::Pixel(100, 100))), 102, 2);
    // The level is still 0.5 from before, so an unchanged 204 shows that switching off overrides
    // it.
    RenderPassMgr_SetFadeOff();
    ClearWindow(0.8f);
    RenderPassMgr_Render(13);
    EXPECT_NEAR(int(Red(GlGraphics::Pixel(100, 100))), 204, 1);
}

// Pass 1 answers null for its colour texture and gives its depth through GetTexture2. For pass 4
// the call reports success but makes nothing, because its double buffer comes from Resize.
TEST_F(PassTest, ShadowPassesGetOnlyADepthTextureAndPassFourIsLeftAlone) {
    EXPECT_EQ(RenderPassMgr_CreateTargets(1, 64, 64, 0), 1);
    EXPECT_EQ(RenderPassMgr_GetTexture(1), nullptr);
    ASSERT_NE(RenderPassMgr_GetTexture2(1), nullptr);
    int32_t w = 0, h = 0;
    EXPECT_TRUE(HyTargetTextureSize(RenderPassMgr_GetTexture2(1), &w, &h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(RenderPassMgr_CreateTargets(4, 64, 64, 0), 1);
    EXPECT_EQ(RenderPassMgr_GetTexture(4), nullptr);
    EXPECT_EQ(RenderPassMgr_ReleaseTargets(1), 1);
    EXPECT_EQ(RenderPassMgr_GetTexture2(1), nullptr);
}

TEST_F(PassTest, DestroyingTheManagerDeletesThePassesFrameBuffers) {
    using IsFramebuffer = GLboolean (*)(GLuint);
    // The entry point belongs to an extension, so it is looked up at run time instead of being
    // linked.
    const auto isFramebuffer = reinterpret_cast<IsFramebuffer>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glIsFramebufferEXT")));
    if (isFramebuffer == nullptr) GTEST_SKIP() << "no glIsFramebufferEXT";
    ASSERT_EQ(RenderPassMgr_CreateTargets(3, 64, 64, 0), 1);
    HyFBOFrameBuffer* holder = g_renderPassMgr->passes[3].holder;
    ASSERT_NE(holder, nullptr);
    // A generated name becomes a framebuffer object only when first bound; without this bind
    // glIsFramebufferEXT would answer false before the destroy as well, and the test would prove
    // nothing.
    ASSERT_EQ(holder->Bind(6), 1);
    // The name is copied out because the holder must not be touched after the manager is
    // destroyed. TearDown then destroys the manager a second time, which has to be harmless.
    const GLuint name = holder->GetName();
    ASSERT_TRUE(isFramebuffer(name));
    RenderPassMgr_Destroy();
    EXPECT_FALSE(isFramebuffer(name));
}

// Index -1 stands for the current pass, which is 4 at the start. A refused index such as 17
// answers null and leaves the current pass as it was.
TEST_F(PassTest, CurrentPassAndRangeEdges) {
    EXPECT_EQ(RenderPassMgr_GetCurrentIndex(), 4);
    EXPECT_EQ(RenderPassMgr_Get(-1), RenderPassMgr_Get(4));
    EXPECT_EQ(RenderPassMgr_SetCurrent(17), nullptr);
    EXPECT_EQ(RenderPassMgr_GetCurrentIndex(), 4);
    EXPECT_EQ(RenderPassMgr_SetCurrent(13), RenderPassMgr_Get(13));
    EXPECT_EQ(RenderPassMgr_GetView(-1), RenderPassMgr_Get(13)->GetView());
    HyDrawContext other(2);
    // Get(-1) must follow the draw context that is current now and not the manager's last choice,
    // which is still pass 13.
    HyDrawContextSetCurrent(&other);  // made current by another module
    EXPECT_EQ(RenderPassMgr_Get(-1), &other);
    // The context is a local of this test, so it must stop being current before it goes out of
    // scope.
    HyDrawContextSetCurrent(nullptr);
    EXPECT_EQ(RenderPassMgr_Get(17), nullptr);
    EXPECT_FALSE(RenderPassMgr_IsReady(17));
}

// The window is only 64 x 64, so the sizes checked can come only from the screen mode: copy 0
// matches the game pass at 800 x 480 and copy 1 is 1280 x 768.
TEST(RenderPassSizes, ModeSevenGivesAn800By480GamePassAndWindowSizedCopies) {
    ScreenModeInit(0, nullptr, 7, 800);
    GlGraphics gl(64, 64);
    if (!gl.Window().Skip().empty()) GTEST_SKIP() << gl.Window().Skip();
    ASSERT_TRUE(gl.Started());
    RenderPassMgr_Create();
    RenderPassMgr_Resize();
    int32_t w = 0, h = 0;
    EXPECT_TRUE(HyTargetTextureSize(RenderPassMgr_GetGameTexture(), &w, &h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 480);
    EXPECT_TRUE(HyTargetTextureSize(RenderPassMgr_GetCopyTexture(1), &w, &h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 768);
    EXPECT_TRUE(HyTargetTextureSize(RenderPassMgr_GetCopyTexture(0), &w, &h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 480);
    ASSERT_NE(RenderPassMgr_GetPbuffer(), nullptr);
    EXPECT_EQ(RenderPassMgr_GetPbuffer()->GetWidth(), 800);
    EXPECT_EQ(RenderPassMgr_GetPbuffer()->GetHeight(), 512);
    // Without the fixture the clean-up is done by hand: the manager goes before the local graphics
    // object, and the global screen mode returns to mode 1.
    RenderPassMgr_Destroy();
    ScreenModeInit(0, nullptr, 1, 640);
}

TEST_F(PassTest, TheGameBuffersGoOnlyWithTheFlagAndCopyTargetsAreRemade) {
    RenderPassMgr_Resize();
    // With flag 0 the release of pass 4 still answers 1 but keeps the double buffer; flag 1 drops
    // it and sets the flip index back to -1.
    EXPECT_EQ(RenderPassMgr_ReleaseTargetsEx(4, 0), 1);
    EXPECT_NE(RenderPassMgr_GetGameTexture(), nullptr);
    EXPECT_EQ(RenderPassMgr_ReleaseTargetsEx(4, 1), 1);
    EXPECT_EQ(RenderPassMgr_GetFlipIndex(), -1);
    EXPECT_EQ(RenderPassMgr_GetTexture(4), nullptr);
    RenderPassMgr_Render(4);  // flips from -1 to 0 onto no buffers: draws to the screen
    EXPECT_EQ(RenderPassMgr_GetTexture(4), nullptr);

    // Resize has already made copy target 0 at the layout size, so 32 x 16 shows that the call
    // replaces an existing target.
    RenderPassMgr_CreateCopyTarget(0, 32, 16);
    int32_t w = 0, h = 0;
    EXPECT_TRUE(HyTargetTextureSize(RenderPassMgr_GetCopyTexture(0), &w, &h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    // Here -1 means both copy targets, not the current one.
    RenderPassMgr_ReleaseCopyTarget(-1);
    EXPECT_EQ(RenderPassMgr_GetCopyTexture(0), nullptr);
    EXPECT_EQ(RenderPassMgr_GetCopyTexture(1), nullptr);
}

// Saving also clears the four bytes summed below. Restoring is not an exact round trip, because
// values are kept as flags and spread over six bytes: the 3 comes back as 1, and
// depthWriteOffThird, 0 before the save, comes back as 1.
TEST_F(PassTest, DepthBytesAreSavedAsFourFlagsAndRestored) {
    HyDrawContext* game = RenderPassMgr_Get(4);
    HyRenderAttr* a = game->WritableAttr();
    a->depthWriteOffOpaque = 3;  // defaults otherwise: 0, 0, 1 and 1, 1, 1
    uint8_t saved[4] = {};
    RenderPassMgr_SaveDepthBytes(game, saved);
    a = game->WritableAttr();
    EXPECT_EQ(a->depthWriteOffOpaque + a->depthWriteOffTranslucent + a->depthTestOpaque + a->depthTestThird, 0);
    RenderPassMgr_RestoreDepthBytes(game, saved);
    a = game->WritableAttr();
    const uint8_t bytes[6] = {a->depthWriteOffOpaque, a->depthWriteOffThird, a->depthWriteOffTranslucent,
                              a->depthTestOpaque,     a->depthTestThird,     a->depthTestTranslucent};
    const uint8_t expected[6] = {1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bytes[i], expected[i]) << i;
}

TEST_F(PassTest, PassCamerasReachTheirViewsAndAMovedRuntimeCameraComesBack) {
    const QvVector eye = {0.0f, 50.0f, 300.0f}, target = {0.0f, 0.0f, 0.0f};
    m_camera->SetPosition(&eye);
    m_camera->SetTarget(&target);
    LckView* view = RenderPassMgr_GetView(RENDER_PASS_GAME);
    ASSERT_NE(view, nullptr);
    LckLightRecord* light = view->FindFreeLight();
    ASSERT_NE(light, nullptr);
    // Marked as taken, the record would be passed over by FindFreeLight. Getting the same record
    // back after the sync shows that the sync frees the view's lights for the new frame.
    light->inUse = 1;  // taken last frame

    RenderPassMgr_SyncView(-1);  // the frame hook
    EXPECT_EQ(view->FindFreeLight(), light);
    LckCamera* runtimeCamera = view->GetCamera();
    LckVec3 got = {};
    runtimeCamera->GetEye(&got);
    EXPECT_EQ(got.y, 50.0f);
    EXPECT_EQ(got.z, 300.0f);
    EXPECT_EQ(runtimeCamera->viewAngle, m_camera->GetFovy());
    // The sync's own writes must not count as a change; if they did, the next render would take
    // the camera back as though an effect had moved it.
    EXPECT_EQ(runtimeCamera->TakeChanged(), 0);

    // An effect moves the runtime camera: the "Game" pass takes it over when
    // it runs, and hands its view matrix and projection to the view.
    runtimeCamera->SetEye(10.0f, 20.0f, 30.0f);
    RenderPassMgr_Render(RENDER_PASS_GAME);
    QvVector4 position = {};
    m_camera->GetPosition(&position);
    EXPECT_EQ(position.x, 10.0f);
    EXPECT_EQ(position.y, 20.0f);
    EXPECT_EQ(position.z, 30.0f);
    const LckMatrix* taken = view->GetMatrix();
    const QvMatrix* cameraView = m_camera->GetViewMatrixPtr();
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(taken->m[i], cameraView->m[i]) << i;
    EXPECT_EQ(view->projection.m[11], -1.0f);  // a perspective

    // Locked, the view leaves the pass camera alone.
    view->cameraLock = 1;
    runtimeCamera->SetEye(-5.0f, 0.0f, 0.0f);
    ASSERT_NE(RenderPassMgr_Get(RENDER_PASS_GAME)->NewPrimPacket(), nullptr);  // not skipped as empty
    RenderPassMgr_Render(RENDER_PASS_GAME);
    m_camera->GetPosition(&position);
    // 10 is the value taken over by the render before; -5 would mean that the lock was ignored.
    EXPECT_EQ(position.x, 10.0f);
}
