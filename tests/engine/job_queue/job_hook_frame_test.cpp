// The game frame's hooks for the banks under Xvfb: the mount progress and the
// queue made at start-up, one job step and the service cycles every frame,
// everything run dry and deleted at the end.
#include <gtest/gtest.h>

#include "engine/archive/afs_mount_progress.h"
#include "engine/job_queue/job_que.h"
#include "framework/app/screen_mode.h"
#include "game/flow/app/app_main.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/support/gl_graphics.h"

TEST(JobHookFrame, TheFrameRunsOneJobStepAndAdvancesTheMountProgress) {
    ScreenModeInit(0, nullptr, 1, 640);
    GlGraphics gl(64, 48);
    REQUIRE_GL_GRAPHICS(gl);
    AppSetExtraServiceCount(0);
    InitDeviceObjects(0);
    ASSERT_EQ(CJobQue_Exists(), 1);
    ASSERT_NE(AfsMountProgress_Get(), nullptr);
    EXPECT_EQ(AfsMountProgress_Get()->GetState(), AfsMountProgress::kCreated);
    CJobQue::RequestSetFlag(1, 11, 0);
    CJobQue::RequestSetFlag(2, 22, 0);
    AppFrame();
    HyFrameEnd();
    EXPECT_EQ(CJobQue::GetFlag(1), 11);
    EXPECT_EQ(CJobQue::GetFlag(2), 0);  // one step a frame
    EXPECT_EQ(AfsMountProgress_IsMounted(), 1);
    AppFrame();
    HyFrameEnd();
    EXPECT_EQ(CJobQue::GetFlag(2), 22);
    AppReleaseDeviceObjects();
    EXPECT_EQ(CJobQue_Exists(), 0);
    EXPECT_EQ(AfsMountProgress_Get(), nullptr);
}
