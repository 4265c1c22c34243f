// Ends asked for from outside the programs: SIGINT and SIGTERM to the test
// program, and each program's window destroyed by another client
// (`xdotool windowclose`). Each is the program's orderly end: exit 0 and the
// exit marker, the video mode and key auto-repeat as they were, no word
// from Xlib.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/framework/entry/game_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

namespace {

// The test program's end after an outside request: exit 0, the host ended,
// the marker an empty regular file.
void ExpectTestProgramEnded(GameProcess& process, const TempDir& state, const char* after) {
    int status = 0;
    ASSERT_TRUE(process.Wait(kWait, &status)) << "no end " << after << "\n" << process.Output();
    ASSERT_TRUE(WIFEXITED(status)) << after << "\n" << process.Output();
    EXPECT_EQ(WEXITSTATUS(status), 0) << after << "\n" << process.Output();
    const std::string& out = process.Output();
    EXPECT_NE(out.find("test: ending as asked."), std::string::npos) << out;
    EXPECT_EQ(out.find("X Error"), std::string::npos) << out;
    struct stat st;
    ASSERT_EQ(lstat(state.File("boot/test").c_str(), &st), 0) << after << "\n" << out;
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 0);
}

// The test program at its menu on the display: 800 x 480 unless the state
// directory names another monitor setting, run by the keyboard. The root
// menu's host is made on the first frame; the program then runs its frames.
std::unique_ptr<GameProcess> StartTestProgram(const std::string& game, const TempDir& state,
                                              const std::string& display) {
    if (!FileExists(state.File("dipsw"))) std::ofstream(state.File("dipsw")) << "0x20\n";
    if (!MakeBootEnvironment(state, state.Path())) return nullptr;
    std::vector<std::string> env = Environment(false, state.Path());
    env.push_back("DISPLAY=" + display);
    auto process = std::make_unique<GameProcess>(game, std::vector<std::string>{"-t"}, env,
                                                 uid_t(-1), WorkingDir(state));
    EXPECT_TRUE(process->ReadUntil("Enter main loop", kWait)) << process->Output();
    process->ReadFor(500);
    return process;
}

class OutsideEnd : public GameEntry {};

TEST_F(OutsideEnd, TheTestProgramEndsInOrderOnSigintAndSigterm) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TempDir state;
        const std::unique_ptr<GameProcess> process = StartTestProgram(game, state, server.Name());
        ASSERT_NE(process, nullptr);
        ASSERT_EQ(kill(process->Pid(), signal), 0);
        ExpectTestProgramEnded(*process, state, "after the signal");
        EXPECT_EQ(process->Output().find("Leave main loop"), std::string::npos);
    }
}

TEST_F(OutsideEnd, TheTestProgramRestoresTheVideoModeAndAutoRepeatOnSignals) {
    const char* modeDisplay = std::getenv("GAME_TEST_MODE_DISPLAY");
    if (modeDisplay == nullptr || modeDisplay[0] == '\0') {
        GTEST_SKIP() << "GAME_TEST_MODE_DISPLAY is not set: no dummy-driver Xorg";
    }
    const ModeServerRun run(modeDisplay);
    ASSERT_TRUE(run.Ok()) << "cannot open " << modeDisplay;
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TempDir state;
        std::ofstream(state.File("dipsw")) << "0x60\n";  // 1280 x 768
        const std::unique_ptr<GameProcess> process = StartTestProgram(game, state, modeDisplay);
        ASSERT_NE(process, nullptr);
        const ModeSize during = CurrentMode(run.Probe());
        EXPECT_EQ(during.width, 1280);
        EXPECT_EQ(during.height, 768);
        ASSERT_EQ(kill(process->Pid(), signal), 0);
        ExpectTestProgramEnded(*process, state, "after the signal");
        run.ExpectRestored();
    }
}

TEST_F(OutsideEnd, EachProgramTakesItsWindowDestroyedFromOutsideAsAClose) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    if (!Xdotool(server.Name(), {"version"})) GTEST_SKIP() << "xdotool is not installed";

    {
        SCOPED_TRACE("the game");
        TempDir state;
        GameProcess process(game, {}, PrivateEnvironment(server, state.Path()));
        ASSERT_TRUE(process.ReadUntil("board: gun", kWait)) << process.Output();
        const Window window = FindGameWindow(server.Get());
        ASSERT_NE(window, 0u) << process.Output();
        ASSERT_TRUE(Xdotool(server.Name(), {"windowclose", std::to_string(window)}));
        ExpectOrderlyEnd(process, "when its window was destroyed");
        EXPECT_TRUE(FileExists(state.File("boot/test"))) << process.Output();
    }
    {
        SCOPED_TRACE("the test program");
        TempDir state;
        const std::unique_ptr<GameProcess> process = StartTestProgram(game, state, server.Name());
        ASSERT_NE(process, nullptr);
        const Window window = FindGameWindow(server.Get());
        ASSERT_NE(window, 0u) << process->Output();
        ASSERT_TRUE(Xdotool(server.Name(), {"windowclose", std::to_string(window)}));
        ExpectTestProgramEnded(*process, state, "when its window was destroyed");
    }
}

}  // namespace
