// Under Xvfb, through the game's own frame on the sample data set: power-on
// with board I/O off runs steps 0 to 5 in its first two frames, loads the
// backup records and the resident banks, makes the debug text and the
// hidden gun sight, then hands over to the next mode once the shader
// variants are built; steps outside 0 to 5 only print.
#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "engine/data_bank/data_bank.h"
#include "engine/shader_startup/std_shader_build.h"
#include "engine/view/pass_view_table.h"
#include "framework/app/screen_mode.h"
#include "game/flow/debug_text/dbg_text.h"
#include "game/flow/power_on/power_on_init.h"
#include "game/flow/root/system_root.h"
#include "game/sprite/sight/spr_holder.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/light/hy_light.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/engine/shader_startup/step_budget_scope.h"
#include "tests/support/game_frame_run.h"
#include "tests/support/gl_graphics.h"

namespace {

TEST(PowerOnFrame, StepsZeroToFiveInTwoFramesThenTheNextModes) {
    const StepBudgetScope exactSteps(0);
    GameDataDirectory dir;
    ASSERT_TRUE(dir.Ok());
    ScreenModeInit(0, nullptr, 1, 320);
    GlGraphics gl(320, 240);
    REQUIRE_GL_GRAPHICS(gl);
    SetBoardEnabled(0);
    CBackupMgr::Create(320, 240);
    ASSERT_TRUE(GameFrameStart());
    TSystemRoot* root = AppGetRootTask();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetMode(), 0);
    // The 2-D passes' cameras look from (0, 0, 200) with a 45-degree view;
    // lights in slots 0 to 5, 8 and 9 by kind.
    for (int32_t pass : {12, 13, 14, 15}) {
        HyCamera* camera = ViewMgr_GetPassCamera(pass);
        ASSERT_NE(camera, nullptr) << pass;
        QvVector4 eye{};
        camera->GetPosition(&eye);
        EXPECT_EQ(eye.z, 200.0f) << pass;
        EXPECT_EQ(camera->GetFovy(), 8191) << pass;
    }
    const int32_t kinds[10] = {HY_LIGHT_AMBIENT,
                               HY_LIGHT_PARALLEL,
                               HY_LIGHT_PARALLEL,
                               HY_LIGHT_POINT,
                               HY_LIGHT_AMBIENT,
                               HY_LIGHT_PARALLEL,
                               -1,
                               -1,
                               HY_LIGHT_AMBIENT,
                               HY_LIGHT_PARALLEL};
    for (int32_t slot = 0; slot < 10; ++slot) {
        const HyLight* light = root->GetPassLight(slot);
        if (kinds[slot] < 0) {
            EXPECT_EQ(light, nullptr) << slot;
        } else {
            ASSERT_NE(light, nullptr) << slot;
            EXPECT_EQ(light->GetKind(), kinds[slot]) << slot;
        }
    }
    auto* task = dynamic_cast<TPowerOnInit*>(root->GetModeTask());
    ASSERT_NE(task, nullptr);

    AppFrame();
    HyFrameEnd();
    EXPECT_EQ(task->GetStep(), 1) << "step 1 holds one frame";
    EXPECT_EQ(DbgTextExists(), 0);
    AppFrame();
    HyFrameEnd();
    EXPECT_EQ(task->GetStep(), 5);
    EXPECT_EQ(CBackupMgr::IsReady(), 1) << "backup records loaded";
    for (int32_t bank : {161, 211, 466, 487}) EXPECT_TRUE(DataBank_IsLoaded(bank)) << bank;
    EXPECT_EQ(DbgTextExists(), 1);
    ASSERT_NE(SprHolderGet(), nullptr);
    EXPECT_NE(SprHolderGet()->GetSight(), nullptr);

    int frames = 2;
    while (root->GetMode() < 3 && frames < 200) {
        AppFrame();
        HyFrameEnd();
        ++frames;
    }
    EXPECT_EQ(root->GetMode(), 3) << "power-on, link negotiation and the warning screen hand over";
    EXPECT_NE(StdShader_IsBuilt(), 0);
    EXPECT_EQ(AppPowerOnInitExec(-1), -1);
    EXPECT_EQ(AppPowerOnInitExec(6), 6);
    GameFrameStop();
    CBackupMgr::Destroy();
}

}  // namespace
