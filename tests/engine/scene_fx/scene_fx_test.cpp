// Scene effects: the user uniforms handed to the standard shader from the
// block, mode word 2 turning the direction by pass 4's camera, the screen
// size of pass 4, and the slot table.
#include "engine/scene_fx/scene_fx.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "framework/app/screen_mode.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "tests/support/gl_graphics.h"

namespace {

using Uniform = std::array<float, 4>;

// Reads back what the shader library holds, so the tests check what was really handed on and not
// the scene effect's own block.
Uniform UserUniform(int32_t n) {
    Uniform u{};
    qvShaderGetUserUniform(n, u.data());
    return u;
}

// Compared with a small tolerance because turned directions come out of float matrix arithmetic.
void ExpectUniform(int32_t n, const Uniform& expected) {
    const Uniform u = UserUniform(n);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(u[size_t(i)], expected[size_t(i)], 1e-5f) << "uniform " << n << "[" << i << "]";
}

// Screen mode 1 (640 x 480): the render passes and the pass view table, pass
// 4 bound to its camera and screen.
class SceneFxTest : public ::testing::Test {
protected:
    // The pass table is bound to a pass of the manager, so the manager is made first. BindPass
    // gives pass 4 the camera and the screen that the scene effect reads.
    void SetUp() override {
        ScreenModeInit(0, nullptr, 1, 640);
        m_gl = std::make_unique<GlGraphics>(64, 64);
        REQUIRE_GL_GRAPHICS(*m_gl);
        RenderPassMgr_Create();
        ViewMgr_CreatePassTable();
        ASSERT_EQ(ViewMgr_BindPass(RenderPassMgr_Get(RENDER_PASS_GAME), RENDER_PASS_GAME), 1);
        // Written last, so that a sentinel found later means nothing has been handed to that
        // uniform since SetUp.
        for (int32_t n = 0; n < 4; ++n) qvShaderSetUserUniform(n, kSentinel.data());
    }
    // Runs backwards through SetUp. SceneFx_Destroy answers 0 when there is no block, so tests
    // that never made one or already destroyed it can end here too.
    void TearDown() override {
        SceneFx_Destroy();
        ViewMgr_DestroyPassTable();
        RenderPassMgr_Destroy();
        m_gl.reset();
    }

    // No test expects -7 from the code, so it cannot be mistaken for a value handed on.
    static constexpr Uniform kSentinel = {-7.0f, -7.0f, -7.0f, -7.0f};
    std::unique_ptr<GlGraphics> m_gl;
};

// No Apply is called here: creation itself hands on all four uniforms. The 640 x 480 comes from
// the screen bound to pass 4, as the window is only 64 x 64.
TEST_F(SceneFxTest, CreationHandsTheDefaultsAndTheGameScreenToTheShader) {
    ASSERT_EQ(SceneFx_Create(), 1);
    ExpectUniform(0, {0.65f, 0.65f, 0.0f, 0.0f});
    ExpectUniform(1, {0.0f, 0.0f, 0.0f, 0.0f});
    ExpectUniform(2, {0.0f, 0.0f, 0.0f, 4.0f});
    ExpectUniform(3, {640.0f, 480.0f, 0.0f, 0.0f});
    ASSERT_NE(SceneFx_Get(0), nullptr);
    EXPECT_EQ(SceneFx_Get(1), nullptr);
}

// Parameter and uniform numbers differ: parameter 0 goes to uniform 1, 1 to uniform 2 and 2 to
// uniform 0. Index 3 is refused with 0. The last argument is kept as the parameter's mode word,
// and for parameter 2 a zero there means that the values pass unturned.
TEST_F(SceneFxTest, SetsReachUniformsOneTwoAndZeroAsGivenWithModeWordTwoAtZero) {
    ASSERT_EQ(SceneFx_Create(), 1);
    EXPECT_EQ(SceneFx_SetParam(0, 1.0f, 2.0f, 3.0f, 4.0f, 5), 1);
    EXPECT_EQ(SceneFx_SetParam(1, 5.0f, 6.0f, 7.0f, 8.0f, 0), 1);
    EXPECT_EQ(SceneFx_SetParam(2, 0.1f, 0.2f, 0.3f, 0.4f, 0), 1);
    EXPECT_EQ(SceneFx_SetParam(3, 9.0f, 9.0f, 9.0f, 9.0f, 1), 0);
    EXPECT_EQ(SceneFx_Apply(), 1);
    ExpectUniform(1, {1.0f, 2.0f, 3.0f, 4.0f});
    ExpectUniform(2, {5.0f, 6.0f, 7.0f, 8.0f});
    ExpectUniform(0, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(SceneFx_Get(0)->mode[0], 5);
}

// With the mode word at 1 the four 0.5 values do not reach uniform 0; it gets the world +Z axis in
// the camera's space, with 100 as the fourth component. The last case shows that the translation
// is left out: seen from (0, 0, -40), the point (0, 0, 1) would lie at z = -41, but the direction
// is expected at -1.
TEST_F(SceneFxTest, ModeWordTwoAtOneTurnsTheDirectionByTheGameCameraWithoutItsTranslation) {
    ASSERT_EQ(SceneFx_Create(), 1);
    HyCamera* camera = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
    ASSERT_NE(camera, nullptr);
    struct Case {
        const char* what;
        QvVector eye, target;
        Uniform expected;
    } cases[] = {
        // Looking down -Z: +Z points back at the viewer.
        {"looking along -Z", {0, 0, 0}, {0, 0, -10}, {0.0f, 0.0f, 1.0f, 100.0f}},
        // Looking along +X from elsewhere: +Z is the right side.
        {"looking along +X", {5, 3, 2}, {15, 3, 2}, {1.0f, 0.0f, 0.0f, 100.0f}},
        {"looking along +Z", {0, 0, -40}, {0, 0, 0}, {0.0f, 0.0f, -1.0f, 100.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->SetPositionTarget(&c.eye, &c.target);
        ASSERT_EQ(SceneFx_SetParam(2, 0.5f, 0.5f, 0.5f, 0.5f, 1), 1);
        EXPECT_EQ(SceneFx_Apply(), 1);
        ExpectUniform(0, c.expected);
    }
}

TEST_F(SceneFxTest, WithoutAScreenOnTheGamePassUniformThreeIsLeft) {
    // Taken away before the creation, because creation already hands the uniforms on. Only uniform
    // 3 depends on the screen; the others must still arrive.
    RenderPassMgr_Get(RENDER_PASS_GAME)->SetScreen(nullptr);
    ASSERT_EQ(SceneFx_Create(), 1);
    ExpectUniform(3, kSentinel);
    ExpectUniform(0, {0.65f, 0.65f, 0.0f, 0.0f});
}

// Each call must answer 0 or null without a block, and the shader must keep its sentinel.
TEST_F(SceneFxTest, WithoutTheBlockNothingIsHandedOn) {
    EXPECT_EQ(SceneFx_Destroy(), 0);
    EXPECT_EQ(SceneFx_Apply(), 0);
    EXPECT_EQ(SceneFx_SetParam(0, 1.0f, 1.0f, 1.0f, 1.0f, 0), 0);
    EXPECT_EQ(SceneFx_Get(0), nullptr);
    ExpectUniform(0, kSentinel);
    ASSERT_EQ(SceneFx_Create(), 1);
    EXPECT_EQ(SceneFx_Destroy(), 1);
    EXPECT_EQ(SceneFx_Destroy(), 0);
}

// The slot table needs neither graphics nor the block. A taken slot answers its own index, a free
// or freed one -1, and taking it twice still needs only one free. SCENE_FX_SLOTS is the first
// index refused. Both slots are freed again, so the table is left empty.
TEST(SceneFxSlots, SlotsHoldTheirIndexAndFreeOnce) {
    EXPECT_EQ(SceneFx_GetSlot(0), -1);
    EXPECT_EQ(SceneFx_AllocSlot(0), 1);
    EXPECT_EQ(SceneFx_AllocSlot(3), 1);
    EXPECT_EQ(SceneFx_AllocSlot(0), 1);  // kept
    EXPECT_EQ(SceneFx_GetSlot(0), 0);
    EXPECT_EQ(SceneFx_GetSlot(3), 3);
    EXPECT_EQ(SceneFx_AllocSlot(-1), 0);
    EXPECT_EQ(SceneFx_AllocSlot(SCENE_FX_SLOTS), 0);
    EXPECT_EQ(SceneFx_FreeSlot(0), 1);
    EXPECT_EQ(SceneFx_FreeSlot(0), 0);
    EXPECT_EQ(SceneFx_FreeSlot(3), 1);
    EXPECT_EQ(SceneFx_GetSlot(3), -1);
    EXPECT_EQ(SceneFx_FreeSlot(SCENE_FX_SLOTS), 0);
}

}  // namespace
