// The mirror view over the render passes and the pass cameras.
#include "game/stage/mirror_view/mirror_view.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/scene/scene_table.h"
#include "tests/support/bg_ctrl_rig.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_target/hy_target_texture.h"
#include "graphics/objects/screen/hy_screen.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/object_manager_scope.h"

namespace {

// Checks that the mirror view gives pass 3 a camera that is the game camera of pass 4 reflected in
// a horizontal plane: the floor at height 0, or the deck on the ship stage. The fixture builds the
// pass manager and the camera table, then places the game camera. MirrorViewCreate has to come
// before MirrorViewUpdate, which otherwise changes nothing. Each test reads camera 3 after an
// update and compares heights.
class MirrorViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_objects.Ok());  // cameras are resources
        RenderPassMgr_Create();
        ViewMgr_CreatePassTable();
        // Eye and target lie 5 above and 5 below the floor, so a reflection at height 0 simply
        // swaps their heights and turns the up vector over.
        const QvVector eye = {0.0f, 5.0f, 0.0f}, target = {0.0f, -5.0f, 0.0f},
                       up = {0.0f, 1.0f, 0.0f};
        HyCamera* game = ViewMgr_GetPassCamera(4);
        game->SetPosition(&eye);
        game->SetTarget(&target);
        game->SetUpVector(&up);
    }
    void TearDown() override {
        // Destroying the view clears pass 3's textures, so it runs while the pass manager is still
        // there. It also runs after tests that never created the view.
        MirrorViewDestroy();
        ViewMgr_DestroyPassTable();
        RenderPassMgr_Destroy();
        PlayerSync::Destroy();
        g_CtrlGenerate = nullptr;
    }

    ObjectManagerScope m_objects;

    static void ExpectVector(const QvVector4& v, float x, float y, float z) {
        EXPECT_FLOAT_EQ(v.x, x);
        EXPECT_FLOAT_EQ(v.y, y);
        EXPECT_FLOAT_EQ(v.z, z);
    }
    static void ExpectMirrorCamera(float eyeY, float targetY, float upY) {
        QvVector4 eye, target, up;
        HyCamera* mirror = ViewMgr_GetPassCamera(3);
        mirror->GetPosition(&eye);
        mirror->GetTarget(&target);
        mirror->GetUpVector(&up);
        // A horizontal mirror changes heights only, so x and z stay 0 in all three vectors.
        ExpectVector(eye, 0.0f, eyeY, 0.0f);
        ExpectVector(target, 0.0f, targetY, 0.0f);
        ExpectVector(up, 0.0f, upY, 0.0f);
    }
};

}  // namespace

TEST(MirrorView, CreateSetsUpPassThreeAndItsTargets) {
    // The window is 64 by 64, so the 800 by 480 expected below cannot come from its size.
    GlGraphics gl(64, 64);
    REQUIRE_GL_GRAPHICS(gl);
    RenderPassMgr_Create();
    EXPECT_EQ(MirrorViewCreate(), 1);
    EXPECT_EQ(MirrorViewExists(), 1);
    HyScreen* screen = RenderPassMgr_Get(3)->GetScreen();
    ASSERT_NE(screen, nullptr);
    float x0, y0, x1, y1, cx, cy;
    screen->GetViewport(&x0, &y0, &x1, &y1);
    screen->GetCenter(&cx, &cy);
    EXPECT_FLOAT_EQ(x0, 0.0f);
    EXPECT_FLOAT_EQ(y0, 0.0f);
    EXPECT_FLOAT_EQ(x1, 800.0f);
    EXPECT_FLOAT_EQ(y1, 480.0f);
    EXPECT_FLOAT_EQ(cx, 400.0f);
    EXPECT_FLOAT_EQ(cy, 240.0f);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(HyTargetTextureSize(RenderPassMgr_GetTexture(3), &w, &h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 480);
    EXPECT_NE(RenderPassMgr_GetTexture2(3), nullptr);  // its depth texture

    // Pass 3 itself outlives the view: its two textures are queried as null before the manager
    // goes.
    EXPECT_EQ(MirrorViewDestroy(), 1);
    EXPECT_EQ(MirrorViewExists(), 0);
    EXPECT_EQ(RenderPassMgr_GetTexture(3), nullptr);
    EXPECT_EQ(RenderPassMgr_GetTexture2(3), nullptr);
    RenderPassMgr_Destroy();
}

TEST_F(MirrorViewTest, TheFloorReflectsTheGameCamera) {
    MirrorViewCreate();
    MirrorViewUpdate();
    // A point at height y reflects to 2h - y; with the floor at h = 0, eye 5 becomes -5 and target
    // -5 becomes 5.
    ExpectMirrorCamera(-5.0f, 5.0f, -1.0f);
    // The game camera itself is untouched.
    QvVector4 eye;
    ViewMgr_GetPassCamera(4)->GetPosition(&eye);
    ExpectVector(eye, 0.0f, 5.0f, 0.0f);
}

TEST_F(MirrorViewTest, NothingHappensWithoutTheMarker) {
    MirrorViewUpdate();  // never created: camera 3 keeps its defaults
    QvVector4 eye, up;
    ViewMgr_GetPassCamera(3)->GetPosition(&eye);
    ViewMgr_GetPassCamera(3)->GetUpVector(&up);
    // These defaults differ from the reflected values, so an update that ran anyway would show.
    ExpectVector(eye, 0.0f, 1.0f, 10.0f);
    ExpectVector(up, 0.0f, 1.0f, 0.0f);
}

TEST_F(MirrorViewTest, OnTheShipStageTheDeckIsTheMirror) {
    ASSERT_EQ(PlayerSync::Create(), 1);
    // Story scene 4 rolls the ship on wave C only (bob -50, period 600): a
    // quarter period in, the deck lies at y = -50 and has not rolled.
    const uint8_t story = 0;
    PlayerSync::WriteStatus(&story, PLAYER_STATUS_PLAY_TYPE, 1, 0);
    SetSceneNo(4);
    BGCtrlRig background;
    background.Build(7)->StartSound();
    TBGCtrl::s_shipBobTime = 75.0f;
    background.control->UpdateAreas();
    // The expectations for the ship rest on this deck height, read from the matrix's vertical
    // translation.
    ASSERT_FLOAT_EQ(TBGCtrl::GetMatrix(1)->m[13], -50.0f);
    MirrorViewCreate();

    const uint8_t otherStage = 3, ship = 7;
    // The background and its lowered deck still exist here; the stage number in the player status
    // alone makes the floor the mirror.
    PlayerSync::WriteStatus(&otherStage, PLAYER_STATUS_STAGE, 1, 0);  // the floor
    MirrorViewUpdate();
    ExpectMirrorCamera(-5.0f, 5.0f, -1.0f);

    PlayerSync::WriteStatus(&ship, PLAYER_STATUS_STAGE, 1, 0);
    MirrorViewUpdate();
    // With h = -50 the eye goes to -100 - 5 = -105 and the target to -100 + 5 = -95. The up vector
    // is a direction, so it flips without the offset.
    ExpectMirrorCamera(-105.0f, -95.0f, -1.0f);

    // The status still names the ship stage, so only the removed background brings the floor back.
    background.Remove();  // no background control: the floor again
    MirrorViewUpdate();
    ExpectMirrorCamera(-5.0f, 5.0f, -1.0f);
    // Scene number and bob time are global and would carry over into later tests.
    SceneReset();
    TBGCtrl::s_shipBobTime = 0.0f;
}
