// Start-up, set-up, server, pause and shutdown of the audio-port layer.
#include <gtest/gtest.h>

#include "framework/file/adx_system.h"
#include "sound/port/ar_adx.h"
#include "sound/port/ar_layer_state.h"
#include "sound/port/ar_port_map.h"
#include "sound/port/ar_se_packages.h"
#include "tests/sound/port/ar_test_layer.h"
#include "tests/support/debug_capture.h"

TEST(ArSystem, GameStartUpAndTeardownLeaveNothingBehind) {
    ArTestLayer layer(0, 16);
    EXPECT_EQ(layer.initResult, 1);
    EXPECT_EQ(layer.setupResult, 0);
    EXPECT_EQ(ArGetStatus(), 0);
    EXPECT_EQ(ArIsRunning(), 1);
    // AR_FLAG_FAILURE is part of the mask but not of the expected value, so this also checks that
    // it is clear.
    EXPECT_EQ(ArGetFlags() & (AR_FLAG_SETUP | AR_FLAG_ADX | AR_FLAG_HOST | AR_FLAG_FAILURE),
              AR_FLAG_SETUP | AR_FLAG_ADX | AR_FLAG_HOST);
    EXPECT_EQ(ArGetHostWord(), 0);
    EXPECT_EQ(ArState().sampleRate, 48000);
    EXPECT_EQ(ArGetStep(), 1.0f);
    EXPECT_EQ(ArGetCommandQueue()->Capacity(), kArQueueCapacity);
    // Both handles are left open, so the shutdown below has to free their players as well.
    ASSERT_EQ(ArAdxCreate(0, 2, 48000, 16, nullptr, 0), 0);
    ASSERT_EQ(ArAdxCreate(1, 2, 48000, 16, nullptr, 0), 0);
    EXPECT_EQ(ArServer(), 0);
    // A second set-up changes nothing.
    const ArSetupConfig again{4, 4};
    EXPECT_EQ(ArSystemSetup(&again), 0);
    EXPECT_EQ(ArGetAdxHandleCount(), 16);
    // Called explicitly because the block count is recorded during shutdown; the destructor's
    // second call then returns at once.
    layer.Shutdown();
    EXPECT_EQ(layer.usedAfterShutdown, 0u);
    EXPECT_EQ(ArIsRunning(), 0);
}

TEST(ArSystem, SetUpRefusals) {
    // ArInit answers 1 for success and 0 for failure, while ArSystemSetup answers 0 for success.
    EXPECT_EQ(ArInit(nullptr), 0);
    struct Case {
        int32_t ports;
        int32_t handles;
        int32_t result;
    };
    // Both sides of each limit are tried: 16 ports and 19 handles pass, while 17 ports, 20 handles
    // and a negative count are refused.
    const Case cases[] = {
        {0, 19, 0},
        {16, 0, 0},
        {0, 20, AR_ERR_PARAMETER},
        {17, 0, AR_ERR_PARAMETER},
        {-1, 2, AR_ERR_PARAMETER},
    };
    for (const Case& c : cases) {
        DebugCapture capture;
        ArTestLayer layer(c.ports, c.handles);
        EXPECT_EQ(layer.setupResult, c.result) << c.ports << " " << c.handles;
        if (c.result != 0) {
            // The parameter error is only returned by the call; the stored status still says that
            // the layer is not set up.
            EXPECT_EQ(ArGetStatus(), AR_ERR_NOT_SETUP);
            // Refused before anything was made.
            EXPECT_EQ(ArGetSePackages(), nullptr);
            EXPECT_EQ(ArGetAdxHandle(0), nullptr);
        }
        // Teardown must also work after a refused set-up, when only ArInit's part exists.
        layer.Shutdown();
        EXPECT_EQ(layer.usedAfterShutdown, 0u);
    }
    // Without ArInit's host record.
    ArRelease();
    // The configuration itself is acceptable, so the failure can only come from the missing host
    // record.
    const ArSetupConfig config{0, 1};
    EXPECT_EQ(ArSystemSetup(&config), AR_ERR_SETUP_FAILED);
    EXPECT_EQ(ArSystemSetup(nullptr), AR_ERR_SETUP_FAILED);
}

TEST(ArSystem, MoreHandlesThanOpenFilesWarnsAndCreatesThemAll) {
    DebugCapture capture;
    ArTestLayer layer(0, 17, 0, 16);
    EXPECT_EQ(layer.setupResult, 0);
    EXPECT_TRUE(capture.Contains("[Ar] warning: ADX port number is over ADX max open file."));
    for (int32_t i = 0; i < 17; ++i) {
        ASSERT_NE(ArGetAdxHandle(i), nullptr) << i;
        // Set-up makes the handles without players; ArAdxCreate attaches one later. Handle 0
        // therefore counts as the first free one below.
        EXPECT_EQ(ArAdxHasPlayer(i), 0);
    }
    EXPECT_EQ(ArAdxFirstFree(), 0);
}

TEST(ArSystem, QueueWithoutStorageFailsSetUpAndFinishFreesTheRest) {
    // Room for the small objects, not for 320 packets of 64 bytes.
    TestHeap heap(16u << 10);
    ASSERT_FALSE(heap.IsFailed());
    // The steps are written out because ArTestLayer brings a 32 MiB heap, which would never run
    // out here.
    const ArInitSettings settings{1, 0};
    ASSERT_EQ(ArInit(&settings), 1);
    DebugCapture capture;
    const ArSetupConfig config{0, 0};
    // The queue needs 320 * 64 = 20480 bytes and the heap has 16384 in all, so this allocation
    // fails whatever was made before it.
    EXPECT_EQ(ArSystemSetup(&config), AR_ERR_SETUP_FAILED);
    EXPECT_TRUE(capture.Contains("[Ar] Error: Cannot allocate command queue. ( Host Command )\n"));
    EXPECT_EQ(ArGetStatus(), AR_ERR_SETUP_FAILED);
    EXPECT_EQ(ArGetCommandQueue(), nullptr);
    EXPECT_NE(ArGetSePackages(), nullptr);  // made before the queue
    // ArFinish has to cope with a half-built layer: the packages exist and the queue does not.
    ArFinish();
    ArRelease();
    EXPECT_EQ(heap.UsedBlocks(), 0u);
}

TEST(ArSystem, PauseResumeAndSettings) {
    ArTestLayer layer(2, 1, 4);
    ArCommandPacket packet;
    packet.command = 5;
    ASSERT_EQ(ArPushCommand(&packet), 0);
    ArResume();  // running: nothing
    EXPECT_EQ(ArGetCommandQueue()->Count(), 1);
    EXPECT_EQ(ArGetFlags() & AR_FLAG_RESUMED, 0);
    // Pausing empties the command queue, so the packet pushed above is dropped and does not wait
    // for the resume.
    ArPause();
    EXPECT_EQ(ArIsRunning(), 0);
    EXPECT_EQ(ArGetCommandQueue()->Count(), 0);
    ArResume();
    EXPECT_NE(ArGetFlags() & AR_FLAG_RESUMED, 0);

    // The volume is kept as a whole number from 0 to 127. 0.5 * 127 is 63.5 and is stored as 63,
    // so reading it back gives about 0.496 instead of 0.5.
    ArSetPortMasterVolume(0.5f);
    EXPECT_EQ(ArState().masterVolume, 63);
    EXPECT_NEAR(ArGetPortMasterVolume(), 63 / 127.0f, 1e-6);
    // Zero and negative steps are ignored, which leaves the step at 1.0.
    ArSetStep(-2.0f);
    ArSetStep(0.0f);
    EXPECT_EQ(ArGetStep(), 1.0f);
    ArSetStep(0.5f);
    EXPECT_EQ(ArGetStep(), 0.5f);

    // Set-up maps port i to voice i of the SE ports.
    EXPECT_EQ(ArGetPortMap()->IndexOf(1), 1);
    EXPECT_EQ(ArGetPortMap()->GroupOf(1), AR_GROUP_SE_PORT);
}

TEST(ArSystem, ServerCountsPlayingVoicesOfTheStateEntries) {
    // Two ports and three state entries: only voices 0 to 2 are counted, so the request on voice 5
    // below is left out and the total is 2, not 3.
    ArTestLayer layer(2, 0, 3);
    ASSERT_NE(ArGetPort(0), nullptr);
    ASSERT_NE(ArGetPort(0)->RequestPlay(0, 24000, 0, 127, 64, 0), nullptr);
    ASSERT_NE(ArGetPort(1)->RequestPlay(2, 24000, 0, 127, 64, 0), nullptr);
    ASSERT_NE(ArGetPort(1)->RequestPlay(5, 24000, 0, 127, 64, 0), nullptr);  // beyond the count
    ArServer();
    EXPECT_EQ(ArGetPortsPlaying(), 2);
    ArGetPort(0)->RequestStop(0);
    // The playing count is refreshed by the server, so another pass is needed before the stop
    // shows in it.
    ArServer();
    EXPECT_EQ(ArGetPortsPlaying(), 1);
    EXPECT_EQ(ArGetPort(0)->RequestCount(), 0);
    layer.Shutdown();
    EXPECT_EQ(layer.usedAfterShutdown, 0u);
}
