/*
 * Checks how an application picks a video mode, opens and closes its window, and runs its loop
 * from Initialize through the passes to Finalize. Mode choice is tested on plain tables, and the
 * loop on a subclass that opens no window and lists its hooks by name, so that order and count are
 * compared in one go. The tests that open a window do so on an X server, through Run or by calling
 * OpenWindow directly. The input servers are global to the process: Finalize takes them down, and
 * a test that skips it has to do so itself.
 */
#include "framework/app/application.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/framework_start.h"
#include "framework/app/video_mode.h"
#include "framework/core/fake_clock.h"
#include "framework/core/frame_timer.h"
#include "framework/file/file_server.h"
#include "framework/input/keyboard_server.h"
#include "framework/input/mouse_server.h"
#include "framework/input/pad_server.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

// Xlib after GoogleTest: its None macro clashes with a GoogleTest name.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/xf86vmode.h>

namespace {

// ---------------------------------------------------------------------------
// Helpers

bool HasVidMode(Display* probe) {
    int eventBase = 0, errorBase = 0;
    return XF86VidModeQueryExtension(probe, &eventBase, &errorBase) != 0;
}

// Servers that OpenWindow created for a test that does not run the loop.
void DestroyServers() {
    DebugCapture quiet;
    PlPadServerDestroy();
    PlKeyboardServerDestroy();
    PlMouseServerDestroy();
}

// An application that runs without opening a window and records its hooks.
class RecordingApp : public PlApplication {
public:
    RecordingApp() : PlApplication("rec", 0, 0, 0, 0, 0, 0, nullptr) {}

    // Names are added on entry, before any call to the base, so the list shows the order in which
    // the hooks are entered.
    std::vector<std::string> calls;
    int initializeAnswer = 1;
    int firstAnswer = 1;
    int secondAnswer = 1;
    int stopAfterPasses = -1;  // sets the quit flag from PostFrame
    int passes = 0;

    int Initialize() override {
        calls.push_back("Initialize");
        // The base still does its work; its answer is replaced so that a test can stage a failure.
        PlApplication::Initialize();
        return initializeAnswer;
    }
    int Finalize() override {
        calls.push_back("Finalize");
        return PlApplication::Finalize();
    }
    int PreFrame() override {
        calls.push_back("PreFrame");
        return PlApplication::PreFrame();
    }
    int Frame() override {
        calls.push_back("Frame");
        return PlApplication::Frame();
    }
    int PostFrame() override {
        calls.push_back("PostFrame");
        // The flag is raised inside the pass, which still runs to its end; the loop stops before
        // the next one.
        if (++passes == stopAfterPasses) RequestQuit();
        return PlApplication::PostFrame();
    }
    int FrameQueryFirst() override {
        calls.push_back("Q1");
        return firstAnswer;
    }
    int FrameQuerySecond() override {
        calls.push_back("Q2");
        return secondAnswer;
    }
    int SetCursor(int visible) override {
        calls.push_back("SetCursor" + std::to_string(visible));
        return PlApplication::SetCursor(visible);
    }
    void SetActive(int active) { m_active = active; }
};

}  // namespace

// ---------------------------------------------------------------------------
// Video mode choice

TEST(VideoModeChoice, SizeAndRateWithinThreeHertz) {
    // Totals of 100000 pixels: the rate is the dot clock / 100.
    auto line = [](uint32_t w, uint32_t h, uint32_t rate) {
        // The clock is in kHz: for rate 60 it is 6000, and 6000 x 1000 / (400 x 250) = 60. The
        // totals are smaller than the visible size, which does not matter here because they count
        // just for the rate.
        return PlVideoModeLine{rate * 100, w, 400, h, 250};
    };
    struct Case {
        uint32_t rate;
        bool taken;
    };
    // The difference has to stay below 3: against 60, rates 58 to 62 pass, while 57 and 63 are
    // already refused.
    for (const Case& c : {Case{60, true}, Case{59, true}, Case{62, true}, Case{58, true},
                          Case{63, false}, Case{57, false}, Case{75, false}}) {
        const PlVideoModeLine lines[] = {line(640, 480, c.rate)};
        EXPECT_EQ(PlVideoModeFind(lines, 1, 640, 480, 60), c.taken ? 0 : -1) << c.rate;
    }
    // For 640 x 480 at 60, entry 0 fails on size and entry 1 on rate; entries 2 and 3 both qualify
    // and the lower index is returned.
    const PlVideoModeLine lines[] = {line(800, 600, 60), line(640, 480, 75), line(640, 480, 60),
                                     line(640, 480, 61)};
    EXPECT_EQ(PlVideoModeFind(lines, 4, 640, 480, 60), 2);  // the first match
    EXPECT_EQ(PlVideoModeFind(lines, 4, 800, 600, 60), 0);
    EXPECT_EQ(PlVideoModeFind(lines, 4, 1024, 768, 60), -1);
    EXPECT_EQ(PlVideoModeFind(lines, 0, 640, 480, 60), -1);
    EXPECT_EQ(PlVideoModeFind(nullptr, 4, 640, 480, 60), -1);
}

TEST(VideoModeChoice, RateIsTruncatedAndZeroTotalsAreSkipped) {
    // The dummy server's 640x480 line: 25.175 MHz over 800 x 525 is 59.94 Hz.
    const PlVideoModeLine vga = {25175, 640, 800, 480, 525};
    EXPECT_EQ(PlVideoModeRate(vga), 59u);
    // 79500 x 1000 / (1664 x 798) is about 59.87, cut to 59. Truncation costs less than one hertz,
    // which the tolerance of the search absorbs.
    const PlVideoModeLine wide = {79500, 1280, 1664, 768, 798};
    EXPECT_EQ(PlVideoModeRate(wide), 59u);
    // A horizontal total of 0 would make the divisor 0; the rate is reported as 0 instead.
    const PlVideoModeLine broken = {25175, 640, 0, 480, 525};
    EXPECT_EQ(PlVideoModeRate(broken), 0u);
    // Both lines have the wanted size, so index 1 shows that the one with rate 0 was passed over.
    const PlVideoModeLine lines[] = {broken, vga};
    EXPECT_EQ(PlVideoModeFind(lines, 2, 640, 480, 60), 1);
}

// ---------------------------------------------------------------------------
// Application without a window

TEST(Application, ConstructorDefaults) {
    // A null title and zero sizes select the defaults, and construction opens nothing: display,
    // window and context are still empty.
    PlApplication app(nullptr, 0, 0, 0, 0, 0, 0, nullptr);
    EXPECT_STREQ(app.GetBanner(), "Pelora Application Base Sample");
    // "サンプルフレームワーク" in Shift-JIS.
    EXPECT_STREQ(app.GetTitle(),
                 "\x83\x54\x83\x93\x83\x76\x83\x8b\x83\x74\x83\x8c\x81\x5b\x83\x80\x83\x8f\x81"
                 "\x5b\x83\x4e");
    EXPECT_EQ(app.GetWindowWidth(), 640);
    EXPECT_EQ(app.GetWindowHeight(), 480);
    EXPECT_EQ(app.GetDisplayWidth(), 640);
    EXPECT_EQ(app.GetDisplayHeight(), 480);
    EXPECT_EQ(app.GetRefreshRate(), 60);
    EXPECT_EQ(app.GetDisplay(), nullptr);
    EXPECT_EQ(app.GetWindow(), 0u);
    EXPECT_EQ(app.GetContext(), nullptr);
    EXPECT_FALSE(app.IsQuitRequested());
    EXPECT_EQ(app.GetTag(), PlMakeTag("BASE"));

    PlApplication sized("t", 1280, 768, 1280, 768, 75, 0, nullptr);
    EXPECT_STREQ(sized.GetTitle(), "t");
    EXPECT_EQ(sized.GetWindowWidth(), 1280);
    EXPECT_EQ(sized.GetDisplayHeight(), 768);
    EXPECT_EQ(sized.GetRefreshRate(), 75);
}

TEST(Application, QuitBeforeRunCallsInitializeAndFinalizeOnce) {
    DebugCapture cap;
    RecordingApp app;
    // Run does not clear a request made before it: the flag is looked at ahead of the first pass,
    // so PreFrame never comes, but Initialize and Finalize still pair up.
    app.RequestQuit();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"Initialize", "Finalize"}));
    EXPECT_EQ(PlFileServerGet(), nullptr);
}

TEST(Application, FailedInitializeSkipsThePassesButFinalizes) {
    DebugCapture cap;
    RecordingApp app;
    app.initializeAnswer = 0;
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"Initialize", "Finalize"}));
}

TEST(Application, PassesRunTheHooksInOrderUntilQuit) {
    DebugCapture cap;
    RecordingApp app;
    app.stopAfterPasses = 3;
    EXPECT_EQ(app.Run(), 0);
    // The first pass is written out below because the cursor is hidden once, between its PreFrame
    // and Frame; the passes after it have these five hooks alone.
    const std::vector<std::string> pass = {"PreFrame", "Frame", "Q1", "Q2", "PostFrame"};
    std::vector<std::string> expected = {"Initialize", "PreFrame", "SetCursor0", "Frame",
                                         "Q1",         "Q2",       "PostFrame"};
    for (int i = 0; i < 2; ++i) expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back("Finalize");
    EXPECT_EQ(app.calls, expected);
}

TEST(Application, ServersAreSteppedAfterPreFrameAndBeforeFrame) {
    // Step states as each hook sees them: mouse step, keyboard step, pad state.
    struct PumpApp : RecordingApp {
        std::vector<std::string> seen;
        // Reads the servers through their global getters without a null check, so they must exist
        // before Run.
        std::string States() const {
            return std::to_string(PlMouseGetServer()->GetStepState()) + "/" +
                   std::to_string(PlKeyboardGetServer()->GetStepState()) + "/" +
                   std::to_string(PlPadGetServer()->GetState());
        }
        int PreFrame() override {
            seen.push_back("pre " + States());
            return RecordingApp::PreFrame();
        }
        int Frame() override {
            seen.push_back("frame " + States());
            return RecordingApp::Frame();
        }
    };
    DebugCapture cap;
    TempDir dir;
    // Points the pad server at a temporary directory, so joysticks on the machine cannot change
    // the pad state seen here.
    PlPadSetDevicePrefix(dir.File("js").c_str());
    // OpenWindow would create these, but this application opens no window.
    ASSERT_EQ(PlMouseServerCreate(), 1);
    ASSERT_EQ(PlKeyboardServerCreate(), 1);
    ASSERT_EQ(PlPadServerCreate(), 1);
    PumpApp app;
    app.stopAfterPasses = 1;
    EXPECT_EQ(app.Run(), 0);
    PlPadSetDevicePrefix(nullptr);
    // All three are unstepped in PreFrame and stepped by the time Frame runs, so Frame sees the
    // input of its own pass.
    EXPECT_EQ(app.seen, (std::vector<std::string>{"pre 0/0/0", "frame 1/1/1000"}));
    EXPECT_EQ(PlMouseGetServer(), nullptr);
    EXPECT_EQ(PlKeyboardGetServer(), nullptr);
    EXPECT_EQ(PlPadGetServer(), nullptr);
}

TEST(Application, FrameAnswersTheFirstZeroQuery) {
    struct Case {
        int first, second, answer;
        size_t queries;
    };
    // A zero first answer ends the matter after one query; otherwise the second decides. 2 and 3
    // give 1, so the result is 0 or 1 and not the query's own value.
    for (const Case& c : {Case{1, 1, 1, 2}, Case{0, 1, 0, 1}, Case{1, 0, 0, 2}, Case{2, 3, 1, 2}}) {
        RecordingApp app;
        app.firstAnswer = c.first;
        app.secondAnswer = c.second;
        EXPECT_EQ(app.Frame(), c.answer);
        EXPECT_EQ(app.calls.size(), c.queries + 1);  // "Frame" itself
    }
}

TEST(Application, InactiveApplicationRunsNoHooks) {
    DebugCapture cap;
    RecordingApp app;
    // An inactive loop goes round without calling hooks, so nothing inside it can ask to quit; a
    // second thread has to.
    app.SetActive(0);
    std::thread quitter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        app.RequestQuit();
    });
    EXPECT_EQ(app.Run(), 0);
    // Joined before the list is read and before app, which the thread refers to, goes away.
    quitter.join();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"Initialize", "Finalize"}));
}

// ---------------------------------------------------------------------------
// Under a virtual X server

namespace {

// Clears to a colour each frame, reads the back buffer before the swap and
// paces its frames through the frame timer.
class ClearApp : public PlApplication {
public:
    ClearApp() : PlApplication("clear", 640, 480, 640, 480, 60, 0, nullptr) {}

    // The frame that raises the signal; it is also the last frame drawn, as the pass in progress
    // is completed.
    static constexpr int kQuitFrame = 300;
    std::vector<std::string> calls;
    int frames = 0;
    int finalizeCount = 0;
    int pixelChecks = 0;
    int pixelFailures = 0;
    int serverFailures = 0;

    int Initialize() override {
        calls.push_back("Initialize");
        CFrameTimer::SetGameRate();
        return PlApplication::Initialize();
    }
    int PreFrame() override {
        calls.push_back("PreFrame");
        return 1;
    }
    int SetCursor(int visible) override {
        calls.push_back("SetCursor" + std::to_string(visible));
        return PlApplication::SetCursor(visible);
    }
    int Frame() override {
        calls.push_back("Frame");
        ++frames;
        // Counted rather than asserted, so a missing server gives one failure after the loop
        // instead of one in each frame.
        if (PlFileServerGet() == nullptr || PlMouseGetServer() == nullptr ||
            PlKeyboardGetServer() == nullptr || PlPadGetServer() == nullptr) {
            ++serverFailures;
        }
        glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Read here because the back buffer's content is undefined once PostFrame has swapped.
        if (frames == 2 || frames == 150 || frames == kQuitFrame) CheckPixels();
        // raise returns after the handler has run, so the quit flag is already set while this pass
        // still has its PostFrame to do.
        if (frames == kQuitFrame) raise(SIGTERM);
        return PlApplication::Frame();
    }
    int PostFrame() override {
        calls.push_back("PostFrame");
        glXSwapBuffers(m_display, m_window);
        CFrameTimer::Tick();
        return 1;
    }
    int Finalize() override {
        calls.push_back("Finalize");
        ++finalizeCount;
        CFrameTimer::Destroy();
        return PlApplication::Finalize();
    }

private:
    void CheckPixels() {
        glFinish();
        glReadBuffer(GL_BACK);
        const int points[][2] = {{0, 0}, {320, 240}, {639, 479}, {10, 470}};
        for (const auto& p : points) {
            // Cleared on each turn, so a read that fails leaves alpha 0 and counts as a failure.
            unsigned char rgba[4] = {0, 0, 0, 0};
            glReadPixels(p[0], p[1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            ++pixelChecks;
            // 0.25, 0.5 and 0.75 of 255 are 63.75, 127.5 and 191.25; the margin of 1 allows for
            // either way of rounding.
            if (std::abs(rgba[0] - 64) > 1 || std::abs(rgba[1] - 128) > 1 ||
                std::abs(rgba[2] - 191) > 1 || rgba[3] != 255) {
                ++pixelFailures;
            }
        }
    }
};

// A signal handler gets no pointer of its own, so the application is reached through this global.
// It is set before the handler is installed and cleared after the old one is back.
ClearApp* g_clearApp = nullptr;
void QuitClearApp(int) {
    if (g_clearApp != nullptr) g_clearApp->RequestQuit();
}

}  // namespace

TEST(ApplicationX, FrameLoopClearsReadsBackAndQuitsOnSignal) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: DISPLAY is not set";
    XDisplayKeeper keeper;
    ASSERT_NE(keeper.Get(), nullptr);
    // The step per read lets a wait that polls this clock finish without real time passing.
    PlFakeClock clock(1000000000, 1000);  // every read advances 1 ms
    ClearApp app;
    ASSERT_EQ(app.Init(0), 1);
    DebugCapture cap;  // after the framework start, which sets the debug output
    struct sigaction action = {}, old = {};
    action.sa_handler = QuitClearApp;
    sigemptyset(&action.sa_mask);
    g_clearApp = &app;
    ASSERT_EQ(sigaction(SIGTERM, &action, &old), 0);
    // The loop must use up at least 300 x 5 x 3333 = 4999500 us of fake time from here.
    const int64_t start = clock.Peek();

    EXPECT_EQ(app.Run(), 0);
    sigaction(SIGTERM, &old, nullptr);
    g_clearApp = nullptr;

    EXPECT_EQ(app.frames, ClearApp::kQuitFrame);
    EXPECT_EQ(app.finalizeCount, 1);
    EXPECT_EQ(app.pixelChecks, 12);
    EXPECT_EQ(app.pixelFailures, 0);
    EXPECT_EQ(app.serverFailures, 0);
    // The pass in which the signal came completed, then Finalize ran once.
    std::vector<std::string> expected = {"Initialize", "PreFrame", "SetCursor0", "Frame",
                                         "PostFrame"};
    // Starts at 1 because the first pass, with its SetCursor0, is in the list already.
    for (int i = 1; i < ClearApp::kQuitFrame; ++i) {
        expected.insert(expected.end(), {"PreFrame", "Frame", "PostFrame"});
    }
    expected.push_back("Finalize");
    EXPECT_EQ(app.calls, expected);
    // Every frame waited for its 5 ticks of 3333 us on the frame clock.
    EXPECT_GE(clock.Peek() - start, int64_t(ClearApp::kQuitFrame) * 5 * 3333);
    EXPECT_EQ(PlFileServerGet(), nullptr);
    EXPECT_EQ(PlMouseGetServer(), nullptr);
    EXPECT_EQ(PlKeyboardGetServer(), nullptr);
    EXPECT_EQ(PlPadGetServer(), nullptr);
    EXPECT_EQ(cap.Text(), "");
}

// Without the extension the window opens at the requested size and the screen keeps its own. A
// second connection, probe, looks at the server from outside the application.
TEST(ApplicationX, WindowedFallbackWithoutVideoModeExtension) {
    // Key auto-repeat is a setting of the whole server: on a server of its
    // own the test sees only its own changes of it.
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    ScopedDisplayEnv env(server.Name().c_str());
    const char* display = server.Name().c_str();
    Display* probe = OpenDisplayRetrying();
    ASSERT_NE(probe, nullptr);
    if (HasVidMode(probe)) {
        XCloseDisplay(probe);
        GTEST_SKIP() << "DISPLAY " << display << " has XF86VidMode; the fallback needs a server "
                     << "without it (Xvfb)";
    }
    const int screenWidth = DisplayWidth(probe, DefaultScreen(probe));
    const int screenHeight = DisplayHeight(probe, DefaultScreen(probe));
    const int autoRepeat = KeyboardAutoRepeat(probe);

    {
        // The inner block ends the application's life, and with it the window, before auto-repeat
        // is checked again through probe.
        PlApplication app("fallback", 640, 480, 640, 480, 60, 0, nullptr);
        PlFrameworkStart();
        DebugCapture cap;
        ASSERT_EQ(app.OpenWindow(0), 1);
        EXPECT_EQ(cap.Text(),
                  "00000000/Change Resolution[640,480](VSync=60[Hz]) is not supported.\n");
        EXPECT_FALSE(app.IsVideoModeSwitched());
        ASSERT_NE(app.GetDisplay(), nullptr);
        ASSERT_NE(app.GetContext(), nullptr);
        EXPECT_EQ(app.AreServersCreated(), 1);
        Window root;
        int x, y;
        unsigned int w, h, border, depth;
        ASSERT_TRUE(XGetGeometry(app.GetDisplay(), app.GetWindow(), &root, &x, &y, &w, &h, &border,
                                 &depth));
        EXPECT_EQ(w, 640u);
        EXPECT_EQ(h, 480u);
        EXPECT_EQ(DisplayWidth(probe, DefaultScreen(probe)), screenWidth);
        EXPECT_EQ(DisplayHeight(probe, DefaultScreen(probe)), screenHeight);

        // What the keyboard server changes is put back when the window closes.
        if (autoRepeat == AutoRepeatModeOn) {
            // The setting is turned to the opposite of what was found, whichever that was, so that
            // putting it back can be seen.
            XAutoRepeatOff(app.GetDisplay());
        } else {
            XAutoRepeatOn(app.GetDisplay());
        }
        // Xlib buffers requests; the sync makes the server carry out the change before the other
        // connection asks for it.
        XSync(app.GetDisplay(), False);
        EXPECT_NE(KeyboardAutoRepeat(probe), autoRepeat);
        PlFileServerCreate();
        app.Finalize();  // the servers go; the window stays until destruction
    }
    EXPECT_EQ(KeyboardAutoRepeat(probe), autoRepeat);
    XCloseDisplay(probe);
}

TEST(ApplicationX, NoDisplayMakesOpenWindowFail) {
    ScopedDisplayEnv env(":59999");  // no server there
    PlApplication app("none", 640, 480, 640, 480, 60, 0, nullptr);
    PlFrameworkStart();
    DebugCapture cap;
    EXPECT_EQ(app.OpenWindow(0), 0);
    EXPECT_TRUE(cap.Contains("XOpenDisplay():Can't open Display.")) << cap.Text();
    EXPECT_EQ(app.GetDisplay(), nullptr);
}

TEST(ApplicationX, SetCursorDefinesAndCachesTheCursors) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: DISPLAY is not set";
    XDisplayKeeper keeper;
    PlApplication app("cursor", 320, 240, 320, 240, 60, 0, nullptr);
    PlFrameworkStart();
    DebugCapture cap;
    ASSERT_EQ(app.OpenWindow(0), 1);
    EXPECT_EQ(app.SetCursor(1), 1);
    EXPECT_EQ(app.SetCursor(1), 1);
    EXPECT_EQ(app.SetCursor(0), 1);
    EXPECT_EQ(app.SetCursor(0), 1);
    // X errors arrive late; the round trip brings out any from the cursor calls while the window
    // is still open.
    XSync(app.GetDisplay(), False);
    app.CloseWindow();
    app.CloseWindow();  // twice is harmless
    EXPECT_EQ(app.GetDisplay(), nullptr);
    EXPECT_FALSE(cap.Contains("out of memory."));
    DestroyServers();
}

// ---------------------------------------------------------------------------
// Under the dummy-driver Xorg, which switches video modes

TEST(ApplicationModeSwitch, SwitchesToModesOneAndSevenAndRestores) {
    const char* modeDisplay = std::getenv("GAME_TEST_MODE_DISPLAY");
    if (modeDisplay == nullptr || modeDisplay[0] == '\0') {
        GTEST_SKIP() << "GAME_TEST_MODE_DISPLAY is not set: no dummy-driver Xorg to switch modes "
                        "on (tools/run-tests starts one as root)";
    }
    // The video mode is one setting for the whole server, so the lock is held from before the
    // original mode is read until the test ends.
    ModeServerLock lock(modeDisplay);
    ScopedDisplayEnv env(modeDisplay);
    Display* probe = OpenDisplayRetrying();
    ASSERT_NE(probe, nullptr) << "cannot open " << modeDisplay;
    if (!HasVidMode(probe)) {
        XCloseDisplay(probe);
        GTEST_SKIP() << modeDisplay << " has no XF86VidMode extension";
    }
    const ModeSize original = CurrentMode(probe);
    ASSERT_GT(original.width, 0);

    struct Case {
        int mode, width, height;
    };
    // The two sizes differ, so at least one of them is not the original mode and forces a real
    // change.
    for (const Case& c : {Case{1, 640, 480}, Case{7, 1280, 768}}) {
        SCOPED_TRACE(c.mode);
        {
            PlApplication app("mode", c.width, c.height, c.width, c.height, 60, 0, nullptr);
            PlFrameworkStart();
            DebugCapture cap;
            ASSERT_EQ(app.OpenWindow(0), 1);
            EXPECT_EQ(cap.Text(), "");
            EXPECT_TRUE(app.IsVideoModeSwitched());
            const ModeSize now = CurrentMode(probe);
            EXPECT_EQ(now.width, c.width);
            EXPECT_EQ(now.height, c.height);
            // Start values other than 0, so an untouched result would not pass for the origin.
            int x = -1, y = -1;
            Window child;
            XTranslateCoordinates(app.GetDisplay(), app.GetWindow(),
                                  DefaultRootWindow(app.GetDisplay()), 0, 0, &x, &y, &child);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
            DestroyServers();
        }
        // The application is gone by now, and its destruction has to have brought the original
        // mode back.
        const ModeSize after = CurrentMode(probe);
        EXPECT_EQ(after.width, original.width);
        EXPECT_EQ(after.height, original.height);
    }
    XCloseDisplay(probe);
}

// When the server offers no 1024 x 600 line, the outcome is the same as without the extension: a
// message, a plain window and an unchanged mode.
TEST(ApplicationModeSwitch, ModeTheServerLacksFallsBackToAWindow) {
    const char* modeDisplay = std::getenv("GAME_TEST_MODE_DISPLAY");
    if (modeDisplay == nullptr || modeDisplay[0] == '\0') {
        GTEST_SKIP() << "GAME_TEST_MODE_DISPLAY is not set: no dummy-driver Xorg";
    }
    ModeServerLock lock(modeDisplay);
    ScopedDisplayEnv env(modeDisplay);
    Display* probe = OpenDisplayRetrying();
    ASSERT_NE(probe, nullptr);
    const ModeSize original = CurrentMode(probe);
    {
        PlApplication app("odd", 1024, 600, 1024, 600, 60, 0, nullptr);
        PlFrameworkStart();
        DebugCapture cap;
        ASSERT_EQ(app.OpenWindow(0), 1);
        EXPECT_EQ(cap.Text(),
                  "00000000/Change Resolution[1024,600](VSync=60[Hz]) is not supported.\n");
        EXPECT_FALSE(app.IsVideoModeSwitched());
        const ModeSize now = CurrentMode(probe);
        EXPECT_EQ(now.width, original.width);
        EXPECT_EQ(now.height, original.height);
        DestroyServers();
    }
    XCloseDisplay(probe);
}
