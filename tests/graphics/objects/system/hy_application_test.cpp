// The graphics application: set-up defaults and work memory, the display
// toggle, and the graphics frame begin and end around the framework's loop.
#include "graphics/objects/system/hy_application.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/core/debug.h"
#include "framework/memory/address_reservation.h"
#include "framework/memory/heap.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

namespace {

uint64_t R64(uint64_t n) { return (n + 63) / 64 * 64; }

}  // namespace

TEST(HyApplication, DefaultSetupAndItsWorkMemorySize) {
    HyApplication app("t", 800, 600, 800, 600, 60, 0, nullptr);
    const HyGraphicsSetup* s = app.GetSetup();
    EXPECT_FLOAT_EQ(s->refreshRate, 59.94f);
    EXPECT_EQ(s->modeWord, 1);
    EXPECT_EQ(s->screenWidth, 800u);
    EXPECT_EQ(s->screenHeight, 600u);
    EXPECT_EQ(s->layoutWidth, 640u);
    EXPECT_EQ(s->layoutHeight, 480u);
    EXPECT_EQ(s->displayFlag, 1);
    EXPECT_EQ(s->textureEntryCount, 4096);
    const uint64_t mib = 1048576;
    const uint64_t expected = 0 + R64(mib) + R64(mib) + R64(16 * mib) + R64(mib) + R64(2 * mib) +
                              R64(1024 * 96) + R64(256) + R64(16 * 1024) + 640;
    EXPECT_EQ(HyWorkMemorySize(s), expected);
    EXPECT_EQ(app.GetDisplayFlag(), 1);
}

TEST(HyApplication, InitializeStartsTheGraphicsSystemAndFinalizeEndsIt) {
    ScopedStateDir state;
    DebugCapture capture(0);  // the servers the window would have made are absent
    HyApplication app("t", 640, 480, 640, 480, 60, 0, nullptr);
    ASSERT_EQ(app.Initialize(), 1);
    EXPECT_EQ(HySystemIsStarted(), 1);
    ASSERT_NE(app.GetWorkMemory(), nullptr);
    EXPECT_EQ(app.GetWorkMemorySize(), HyWorkMemorySize(app.GetSetup()));
    // The work memory, and so every heap of the graphics system, lies in the
    // one address reservation.
    EXPECT_TRUE(PlReservationContains(app.GetWorkMemory(), app.GetWorkMemorySize()));
    EXPECT_TRUE(PlReservationContains(HyGetSysHeap()->GetArea()));
    EXPECT_FLOAT_EQ(app.GetClearColor()[2], 0.3f);
    EXPECT_EQ(HyFrameMemSize(), 1048576u);

    // A display toggle requested between frames applies once, at the next frame.
    app.RequestDisplayToggle();
    EXPECT_EQ(HyGetDisplayInfo()->displayFlag, 1);
    app.Frame();
    EXPECT_EQ(app.GetDisplayFlag(), 0);
    EXPECT_EQ(HyGetDisplayInfo()->displayFlag, 0);
    app.Frame();
    EXPECT_EQ(app.GetDisplayFlag(), 0);
    EXPECT_EQ(HyGetDisplayInfo()->displayFlag, 0);

    // Post-frame ends the graphics frame: the per-frame memory is empty again.
    ASSERT_NE(HyFrameAlloc(1000), nullptr);
    EXPECT_LT(HyFrameMemFree(), HyFrameMemSize());
    app.PreFrame();
    app.PostFrame();
    EXPECT_EQ(HyFrameMemFree(), HyFrameMemSize());

    app.Finalize();
    EXPECT_EQ(HySystemIsStarted(), 0);
    EXPECT_EQ(app.GetWorkMemory(), nullptr);
}

TEST(HyApplication, AnUnreachableWorkMemoryFailsInitialize) {
    ScopedStateDir state;
    DebugCapture capture(1);
    HyApplication app("t", 640, 480, 640, 480, 60, 0, nullptr);
    app.GetSetup()->objectHeapSize = 0xFFFFFFC0u;
    app.GetSetup()->systemHeapSize = 0xFFFFFFC0u;
    EXPECT_EQ(app.Initialize(), 0);
    EXPECT_EQ(HySystemIsStarted(), 0);
    EXPECT_TRUE(capture.Contains("too large")) << capture.Text();
    app.Finalize();
}

namespace {

// Runs a few passes of the framework's loop, then quits. The first frame
// clears the window the way the game's frame does and reads the back buffer
// before any swap.
class CountingApp : public HyApplication {
public:
    using HyApplication::HyApplication;
    int Frame() override {
        if (++frames == 1) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            glReadBuffer(GL_BACK);
            glReadPixels(m_windowWidth / 2, m_windowHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixel);
        }
        displayDuringFrame = HyGetDisplay();
        // Frame memory taken in this frame is released by this frame's end.
        if (HyFrameMemFree() != HyFrameMemSize()) leftover = true;
        HyFrameAlloc(4096);
        if (frames == 3) RequestQuit();
        return HyApplication::Frame();
    }
    int frames = 0;
    uint8_t pixel[4] = {0, 0, 0, 0};
    bool leftover = false;
    Display* displayDuringFrame = nullptr;
};

}  // namespace

TEST(HyApplication, RunsTheFrameLoopWithTheWindowsDisplayAndItsClearColour) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: DISPLAY is not set";
    XDisplayKeeper keeper;
    ASSERT_NE(keeper.Get(), nullptr);
    ScopedStateDir state;
    DebugCapture capture(1);
    CountingApp app("t", 320, 240, 320, 240, 60, 0, nullptr);
    ASSERT_EQ(app.Init(0), 1) << capture.Text();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.frames, 3);
    EXPECT_FALSE(app.leftover);
    EXPECT_EQ(app.displayDuringFrame, app.GetDisplay());
    EXPECT_NE(app.displayDuringFrame, nullptr);
    EXPECT_EQ(HyGetDisplay(), nullptr);  // the system ended with the loop
    // The system's clear colour (0.1, 0.1, 0.3, 1.0) in 8 bits.
    EXPECT_NEAR(app.pixel[0], 26, 1);
    EXPECT_NEAR(app.pixel[1], 26, 1);
    EXPECT_NEAR(app.pixel[2], 77, 1);
    EXPECT_EQ(app.pixel[3], 255);
}
