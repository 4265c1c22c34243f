// The game's power-on shader build seen from outside, as the first start on
// a new machine has it (an empty Mesa shader cache, software OpenGL): the
// frame loop stays live under the progress screen, coins reach the board,
// and SIGINT, SIGTERM or the window's close end the game at once and in
// order, while the variants compile and while their code is generated.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/framework/entry/game_process.h"
#include "tests/support/sample_data_copy.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_slowdown.h"
#include "tests/support/x_display.h"

// After gtest (see game_process.h).
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

// From the first board answer (the build's first frame) to the end request.
constexpr auto kIntoTheBuild = std::chrono::seconds(5);
// Longest time from the end request to the frame loop's end (the game
// finalising). A frame of the build takes at most one variant's code
// generation (about 0.5 s, 2 s seen under a load average of 30 on 8 cores,
// more at 50); the bound keeps a wide margin for a loaded machine and still
// tells a live loop from the minutes a blocked one takes.
const int kAnswerBoundMs = 20000 * TestSlowdown();
// Longest time from the finalising to the exit: the driver frees the code it
// generated for each variant (a few seconds on software OpenGL, 6.5 s seen;
// sanitized 5-11 s at load averages of 60-70, and a whole end of 85 s once
// at 30-90).
const int kReleaseBoundMs = 30000 * TestSlowdown();
// Longest wait for the variants' compiles (about 15 s; more under load).
const auto kWarmUpWait = std::chrono::seconds(200 * TestSlowdown());

// The sample data set as the game's "../fs" of <dir>/game; the working
// directory, or "" on failure.
std::string MakeGameDir(const TempDir& dir) {
    if (!SampleDataCopy(dir.File("fs"))) return {};
    if (mkdir(dir.File("game").c_str(), 0755) != 0) return {};
    return dir.File("game");
}

// Power-on's "SYSTEM INITIALIZING" line with its dots: 8-pixel cells from
// (256, 256), counted from the top or the bottom.
bool IsPowerOnLine(int x, int y, int h) {
    const bool row = (y >= 248 && y < 272) || (y >= h - 272 && y < h - 248);
    return row && x >= 248 && x < 256 + 28 * 8;
}

bool IsWhite(unsigned long pixel) {
    return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) > 200;
}

// The marks of the build's progress screen that the window shows filled
// ("O" rather than "."), or -1 when it does not show that screen: white text
// on the title row (the blinking mark before it) and on the marks' row
// below, around the centre, and nothing white anywhere else.
int FilledMarks(Display* display, Window window, std::string* seen) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return -1;
    const int w = attributes.width, h = attributes.height;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    int title = 0, marks = 0, elsewhere = 0;
    int cells[10] = {};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!IsWhite(XGetPixel(image, x, y))) continue;
            if (IsPowerOnLine(x, y, h)) continue;
            if (x >= w / 2 - 128 && x < w / 2 + 96 && y >= h / 2 - 8 && y < h / 2 + 16) {
                ++title;
            } else if (x >= w / 2 - 88 && x < w / 2 + 88 && y >= h / 2 + 16 && y < h / 2 + 40) {
                ++marks;
                // Mark k's 8-pixel cell starts at w/2 - 80 + 16 k.
                const int k = (x - (w / 2 - 80)) / 16;
                if (x >= w / 2 - 80 && k < 10 && (x - (w / 2 - 80)) % 16 < 8) ++cells[k];
            } else {
                ++elsewhere;
            }
        }
    }
    XDestroyImage(image);
    int filled = 0;
    for (int n : cells) filled += n > 8 ? 1 : 0;  // an "O" has 16 white pixels, a "." 4
    *seen = "white pixels: title " + std::to_string(title) + ", marks " + std::to_string(marks) +
            ", elsewhere " + std::to_string(elsewhere) + "; marks filled " + std::to_string(filled);
    return title >= 150 && marks >= 20 && elsewhere == 0 ? filled : -1;
}

class PowerOnBuild : public GameEntry {
protected:
    void SetUp() override {
        GameEntry::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_workDir = MakeGameDir(m_dir);
        ASSERT_FALSE(m_workDir.empty()) << "the sample data set could not be made";
    }

    // The game with a fresh Mesa shader cache, on the private server, run
    // into its power-on build: a coin pressed reaches the board and the
    // window shows the progress screen; returns 5 s into the build.
    void RunIntoTheBuild() {
        std::vector<std::string> env = PrivateEnvironment(m_server, m_dir.File("state"));
        SetEnvironment(env, "MESA_SHADER_CACHE_DIR=" + m_dir.File("mesa_shader_cache"));  // not the run's
        m_process = std::make_unique<GameProcess>(game, std::vector<std::string>{}, env, uid_t(-1),
                                                  m_workDir);
        GameProcess& process = *m_process;
        ASSERT_TRUE(process.Started());
        ASSERT_TRUE(process.ReadUntil("board: gun", kWait)) << process.Output();
        const Clock::time_point buildStart = Clock::now();
        m_window = FindGameWindow(m_server.Get());
        ASSERT_NE(m_window, 0u) << process.Output();

        const std::string id = std::to_string(m_window);
        ASSERT_TRUE(Xdotool(m_server.Name(), {"mousemove", "--window", id, "100", "200"}));
        ASSERT_TRUE(Xdotool(m_server.Name(), {"key", "5"}));
        ASSERT_TRUE(process.ReadUntil("board: coins 0001 0000\n", kWait)) << process.Output();

        std::this_thread::sleep_until(buildStart + kIntoTheBuild);
        std::string seen;
        EXPECT_GE(FilledMarks(m_server.Get(), m_window, &seen), 0) << seen;
    }

    // The end asked for: the orderly end, the exit marker, and the times
    // from the request to the frame loop's end and from there to the exit.
    void ExpectAnsweredInOrder(Clock::time_point asked, const char* after) {
        GameProcess& process = *m_process;
        const auto since = [](Clock::time_point from) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count();
        };
        EXPECT_TRUE(process.ReadUntil("MyApp::Finalize()\n", kWait)) << process.Output();
        const auto answer = since(asked);
        const Clock::time_point finalised = Clock::now();
        ExpectOrderlyEnd(process, after);
        const auto release = since(finalised);
        std::printf("the frame loop ended %lld ms %s, the game %lld ms later\n", static_cast<long long>(answer),
                    after, static_cast<long long>(release));
        EXPECT_LT(answer, kAnswerBoundMs) << process.Output();
        EXPECT_LT(release, kReleaseBoundMs) << process.Output();
        EXPECT_TRUE(FileExists(m_dir.File("state/boot/test"))) << process.Output();
    }

    TempDir m_dir;
    std::string m_workDir;
    PrivateXServer m_server;
    std::unique_ptr<GameProcess> m_process;
    Window m_window = 0;
};

TEST_F(PowerOnBuild, ShowsItsProgressTakesCoinsAndEndsAtOnceOnSigint) {
    REQUIRE_PRIVATE_X(m_server);
    RunIntoTheBuild();
    ASSERT_FALSE(HasFatalFailure());
    const Clock::time_point asked = Clock::now();
    ASSERT_EQ(kill(m_process->Pid(), SIGINT), 0);
    ExpectAnsweredInOrder(asked, "after SIGINT");
}

// The build's longest part: the driver generates each variant's code at its
// warm-up draw, once all are compiled (every mark filled). It took the
// frame loop's first start three minutes when it ran in one frame.
TEST_F(PowerOnBuild, EndsAtOnceOnSigtermDuringTheWarmUp) {
    REQUIRE_PRIVATE_X(m_server);
    RunIntoTheBuild();
    ASSERT_FALSE(HasFatalFailure());
    const Clock::time_point end = Clock::now() + kWarmUpWait;
    std::string seen;
    int filled = 0;
    while ((filled = FilledMarks(m_server.Get(), m_window, &seen)) >= 0 && filled < 10 &&
           Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(filled, 10) << seen << "\n" << m_process->Output();
    const Clock::time_point asked = Clock::now();
    ASSERT_EQ(kill(m_process->Pid(), SIGTERM), 0);
    ExpectAnsweredInOrder(asked, "after SIGTERM");
}

TEST_F(PowerOnBuild, EndsAtOnceWhenItsWindowCloses) {
    REQUIRE_PRIVATE_X(m_server);
    RunIntoTheBuild();
    ASSERT_FALSE(HasFatalFailure());
    const Clock::time_point asked = Clock::now();
    CloseLikeAWindowManager(m_server.Get(), m_window);
    ExpectAnsweredInOrder(asked, "when its window closed");
}

}  // namespace
