// Runs the game executable (build/bin/game, found beside this test's folder)
// as a child process: dispatch, start-up, the board path fed by synthetic X
// input, the display mode of the monitor setting, and the orderly end.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// After gtest: Xlib defines macros (None, Bool) that gtest's headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/xf86vmode.h>

#include "platform/jvs_input_source.h"
#include "tests/framework/entry/game_flow_entry.h"
#include "tests/framework/entry/game_process.h"
#include "tests/framework/entry/normal_run_lines.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wave_device.h"
#include "tests/support/x_display.h"

namespace {

std::string TraceLine(int x, int y, int width, int height, unsigned switches) {
    char line[64];
    std::snprintf(line, sizeof line, "board: gun %04x %04x switches %02x", JvsGunReading(x, width),
                  JvsGunReading(y, height), switches);
    return line;
}

}  // namespace

TEST_F(GameEntry, RunsUntilSigintAndExitsZeroWithTheExitMarker) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    GameProcess process(game, {}, PrivateEnvironment(server, state.Path()));
    ASSERT_TRUE(process.Started());
    ASSERT_TRUE(process.ReadUntil("MyApp::Initialize()\n", kWait)) << process.Output();
    // Frames run with the board polled (the signal handlers are in place).
    ASSERT_TRUE(process.ReadUntil("board: gun", kWait)) << process.Output();

    // A new state directory gets the wide monitor setting: display mode 7,
    // a 1280 x 768 window.
    std::ifstream dip(state.File("dipsw"));
    std::string dipText((std::istreambuf_iterator<char>(dip)), std::istreambuf_iterator<char>());
    EXPECT_EQ(dipText, "0x60\n");
    const Window window = FindGameWindow(server.Get());
    ASSERT_NE(window, 0u) << process.Output();
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(server.Get(), window, &attributes));
    EXPECT_EQ(attributes.width, 1280);
    EXPECT_EQ(attributes.height, 768);

    EndWithSigint(process);
    EXPECT_TRUE(FileExists(state.File("boot/test"))) << process.Output();
}

TEST_F(GameEntry, StartsAndStopsWithItsSoundOnTheWaveDevice) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    const std::string wav = state.File("game.wav");
    std::vector<std::string> env;
    for (const std::string& e : PrivateEnvironment(server, state.Path())) {
        if (e.rfind("ALSOFT_", 0) != 0) env.push_back(e);
    }
    env.push_back("ALSOFT_CONF=" + WriteWaveDeviceConf(wav));
    GameProcess process(game, {}, env);
    ASSERT_TRUE(process.Started());
    ASSERT_TRUE(process.ReadUntil("board: gun", kWait)) << process.Output();
    process.ReadFor(300);
    EndWithSigint(process);
    // The sound output ran on the device and closed it: a whole wave file.
    SoxStat stat;
    ASSERT_TRUE(ReadSoxStat(wav, &stat)) << process.Output();
    EXPECT_GT(stat.seconds, 0.2);
}

TEST_F(GameEntry, TheMonitorSettingOffOpensMode1) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    std::ofstream(state.File("dipsw")) << "0\n";  // every switch off
    GameProcess process(game, {}, PrivateEnvironment(server, state.Path()));
    ASSERT_TRUE(process.ReadUntil("board: gun", kWait)) << process.Output();
    const Window window = FindGameWindow(server.Get());
    ASSERT_NE(window, 0u) << process.Output();
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(server.Get(), window, &attributes));
    EXPECT_EQ(attributes.width, 640);
    EXPECT_EQ(attributes.height, 480);
    EndWithSigint(process);
}

TEST_F(GameEntry, DashTRunsTheTestProgramAndAnyOtherArgumentTheUsage) {
    TempDir state;
    const std::string stateDir = state.File("state");
    GameProcess test(game, {"-t"}, Environment(false, stateDir));
    int status = 0;
    ASSERT_TRUE(test.Wait(kWait, &status)) << test.Output();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(test.Output().find("no X display"), std::string::npos) << test.Output();
    EXPECT_EQ(test.Output().find("MyApp::"), std::string::npos) << test.Output();

    // Anything but "-t" alone: the usage line and exit 2, with the display
    // there and nothing opened or written.
    const std::vector<std::vector<std::string>> others = {
        {"--help"}, {"-h"}, {"-tx"}, {"-x"}, {"-t", "extra"}, {"-t", "-t"}};
    for (const std::vector<std::string>& arguments : others) {
        SCOPED_TRACE(arguments.back());
        GameProcess other(game, arguments, Environment(true, stateDir));
        ASSERT_TRUE(other.Wait(kWait, &status)) << other.Output();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_EQ(other.Output(),
                  "usage: game [-t]  (no argument: the game; -t: the test and service menu)\n");
    }
    EXPECT_FALSE(FileExists(stateDir + "/dev")) << "the usage touched the state directory";
}

TEST_F(GameEntry, WithoutAnXDisplaySaysWhyAndFails) {
    TempDir state;
    GameProcess process(game, {}, Environment(false, state.Path()));
    ASSERT_TRUE(process.Started());
    int status = 0;
    ASSERT_TRUE(process.Wait(kWait, &status)) << process.Output();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(process.Output().find("XOpenDisplay():Can't open Display."), std::string::npos)
        << process.Output();
    EXPECT_NE(process.Output().find("game: no X display: DISPLAY is not set."), std::string::npos)
        << process.Output();
    EXPECT_EQ(process.Output().find("MyApp::Initialize()"), std::string::npos) << process.Output();
    // No game ran: no exit marker.
    EXPECT_FALSE(FileExists(state.File("boot/test"))) << process.Output();
}

TEST_F(GameEntry, TheWindowDrivesTheSimulatedGunThroughTheBoard) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    if (!Xdotool(server.Name(), {"version"})) GTEST_SKIP() << "xdotool is not installed";
    TempDir state;
    std::ofstream(state.File("dipsw")) << "0\n";  // a 640 x 480 window
    GameProcess process(game, {}, PrivateEnvironment(server, state.Path()));
    ASSERT_TRUE(process.ReadUntil("MyApp::Initialize()\n", kWait)) << process.Output();
    const Window window = FindGameWindow(server.Get());
    ASSERT_NE(window, 0u) << process.Output();
    const std::string id = std::to_string(window);

    // The board answers once polling runs (after the power-on steps).
    ASSERT_TRUE(process.ReadUntil("board: gun", kWait)) << process.Output();

    // Aim inside the window: the gun readings follow the pointer.
    ASSERT_TRUE(Xdotool(server.Name(), {"mousemove", "--window", id, "100", "200"}));
    size_t mark = 0;
    ASSERT_TRUE(process.ReadUntil(TraceLine(100, 200, 640, 480, 0x00), kWait, mark))
        << process.Output();
    mark = process.Output().size();

    // Left button: the trigger.
    ASSERT_TRUE(Xdotool(server.Name(), {"mousedown", "1"}));
    ASSERT_TRUE(process.ReadUntil(TraceLine(100, 200, 640, 480, 0x02), kWait, mark))
        << process.Output();
    ASSERT_TRUE(Xdotool(server.Name(), {"mouseup", "1"}));
    ASSERT_TRUE(process.ReadUntil(TraceLine(100, 200, 640, 480, 0x00), kWait, mark))
        << process.Output();
    mark = process.Output().size();

    // A click of about a millisecond, shorter than a frame: the press is
    // latched, so the board still sees the trigger for one poll.
    ASSERT_TRUE(Xdotool(server.Name(), {"click", "1"}));
    ASSERT_TRUE(process.ReadUntil(TraceLine(100, 200, 640, 480, 0x02), kWait, mark))
        << process.Output();
    ASSERT_TRUE(process.ReadUntil(TraceLine(100, 200, 640, 480, 0x00), kWait, mark))
        << process.Output();
    mark = process.Output().size();

    // A tap of key 5: one coin in slot 1, in the node's coin counter.
    ASSERT_TRUE(Xdotool(server.Name(), {"key", "5"}));
    ASSERT_TRUE(process.ReadUntil("board: coins 0001 0000\n", kWait, mark)) << process.Output();
    mark = process.Output().size();

    // Key x: pedal A (right pedal).
    ASSERT_TRUE(Xdotool(server.Name(), {"keydown", "x"}));
    const bool pedal = process.ReadUntil(TraceLine(100, 200, 640, 480, 0x04), kWait, mark);
    ASSERT_TRUE(Xdotool(server.Name(), {"keyup", "x"}));
    ASSERT_TRUE(pedal) << process.Output();
    ASSERT_TRUE(process.ReadUntil(TraceLine(100, 200, 640, 480, 0x00), kWait, mark))
        << process.Output();
    mark = process.Output().size();

    // Another aim point.
    ASSERT_TRUE(Xdotool(server.Name(), {"mousemove", "--window", id, "600", "20"}));
    ASSERT_TRUE(process.ReadUntil(TraceLine(600, 20, 640, 480, 0x00), kWait, mark))
        << process.Output();
    mark = process.Output().size();

    // Out of the window: the gun sees no screen (switch bit 0).
    ASSERT_TRUE(Xdotool(server.Name(), {"mousemove", "--window", id, "900", "700"}));
    ASSERT_TRUE(process.ReadUntil("switches 01", kWait, mark)) << process.Output();

    EndWithSigint(process);
    EXPECT_TRUE(FileExists(state.File("boot/test"))) << process.Output();
}

namespace {

// What a directory tree holds: every entry's type, size, mode, owner, time
// and link target, so that two snapshots differ when anything changed.
std::map<std::string, std::string> Snapshot(const std::string& top) {
    std::map<std::string, std::string> entries;
    std::vector<std::string> pending = {top};
    while (!pending.empty()) {
        const std::string path = pending.back();
        pending.pop_back();
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;
        std::string text = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                           std::to_string(st.st_uid) + " " + std::to_string(st.st_mtim.tv_sec) +
                           "." + std::to_string(st.st_mtim.tv_nsec);
        if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
            if (n > 0) text += " -> " + std::string(target, size_t(n));
        } else if (S_ISDIR(st.st_mode)) {
            for (const auto& e : std::filesystem::directory_iterator(path))
                pending.push_back(e.path().string());
        }
        entries[path] = text;
    }
    return entries;
}

// The user the tests run the game as where it must not be root.
constexpr uid_t kOtherUser = 65534;

}  // namespace

TEST_F(GameEntry, AStateDirectoryThatCannotBeUsedIsNamedAndNothingIsTouched) {
    const bool root = geteuid() == 0;
    enum class Make { ReadOnly, OtherUsers, RegularFile, LinkedSram, LinkedEeprom };
    struct Case {
        const char* what;
        Make make;
        bool asOtherUser;    // root passes every permission check
        const char* named;   // the path the message names, under the top
        const char* reason;  // strerror text
    };
    const Case cases[] = {
        {"read-only directory", Make::ReadOnly, root, "/state", "Permission denied"},
        {"another user's directory", Make::OtherUsers, true, "/state", "Permission denied"},
        {"a regular file", Make::RegularFile, false, "/state", "Not a directory"},
        {"the SRAM image a symbolic link", Make::LinkedSram, false, "/state/dev/lbb.sram",
         "Too many levels of symbolic links"},
        {"the EEPROM image a symbolic link", Make::LinkedEeprom, false, "/state/dev/i2c_0",
         "Too many levels of symbolic links"},
    };
    // The state directory of a case under the top directory.
    const auto makeState = [root](Make make, const std::string& top) {
        const std::string dir = top + "/state";
        if (make == Make::RegularFile) {
            std::ofstream(dir) << "not a directory\n";
            return dir;
        }
        std::filesystem::create_directories(dir + "/dev");
        std::ofstream(dir + "/dev/lbb.sram") << std::string(262144, '\x11');
        std::ofstream(top + "/target") << std::string(8192, '\x22');
        if (make == Make::LinkedSram) std::filesystem::remove(dir + "/dev/lbb.sram");
        if (make == Make::LinkedSram || make == Make::LinkedEeprom) {
            const char* name = make == Make::LinkedSram ? "/dev/lbb.sram" : "/dev/i2c_0";
            std::filesystem::create_symlink(top + "/target", dir + name);
        }
        if (make == Make::ReadOnly && root) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
                EXPECT_EQ(lchown(e.path().c_str(), kOtherUser, kOtherUser), 0);
            EXPECT_EQ(chown(dir.c_str(), kOtherUser, kOtherUser), 0);
        }
        chmod(dir.c_str(), make == Make::ReadOnly ? 0555 : 0755);
        return dir;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.make == Make::OtherUsers && !root) {
            std::printf("skipped \"%s\": needs root to make another user's directory\n", c.what);
            continue;
        }
        TempDir top;
        chmod(top.Path().c_str(), 0755);  // reachable by the other user
        const std::string stateDir = makeState(c.make, top.Path());
        const auto before = Snapshot(top.Path());
        GameProcess process(game, {}, Environment(true, stateDir),
                            c.asOtherUser ? kOtherUser : uid_t(-1));
        ASSERT_TRUE(process.Started());
        int status = 0;
        ASSERT_TRUE(process.Wait(kWait, &status)) << process.Output();
        if (GameProcess::CouldNotRun(status)) {
            std::printf("skipped \"%s\": the game cannot run as user %u here\n", c.what,
                        unsigned(kOtherUser));
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status)) << process.Output();
        EXPECT_EQ(WEXITSTATUS(status), 1) << process.Output();
        EXPECT_EQ(process.Output(), "game: the state directory cannot be used: " + top.Path() +
                                        c.named + ": " + c.reason + "\n");
        EXPECT_EQ(Snapshot(top.Path()), before) << "the state changed";
        chmod(stateDir.c_str(), 0755);  // for the clean-up
    }
}

TEST_F(GameEntry, ASecondGameOnTheSameStateDirectoryExitsAndTheFirstRunsOn) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    GameProcess first(game, {}, PrivateEnvironment(server, state.Path()));
    ASSERT_TRUE(first.ReadUntil("board: gun", kWait)) << first.Output();

    GameProcess second(game, {}, PrivateEnvironment(server, state.Path()));
    int status = 0;
    ASSERT_TRUE(second.Wait(kWait, &status)) << second.Output();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(second.Output(),
              "game: the state directory " + state.Path() + " is in use by another game.\n");

    // The first still runs its frames.
    const size_t mark = first.Output().size();
    ASSERT_TRUE(Xdotool(server.Name(), {"mousemove", "1", "1"}));
    EXPECT_TRUE(first.ReadUntil("board: gun", kWait, mark)) << first.Output();
    EndWithSigint(first);
}

TEST_F(GameEntry, ClosingTheWindowEndsTheGameInOrder) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    GameProcess process(game, {}, PrivateEnvironment(server, state.Path()));
    ASSERT_TRUE(process.ReadUntil("board: gun", kWait)) << process.Output();
    const Window window = FindGameWindow(server.Get());
    ASSERT_NE(window, 0u) << process.Output();
    EndByClosingTheWindow(process, server.Get(), window);
    EXPECT_TRUE(FileExists(state.File("boot/test"))) << process.Output();
}

TEST_F(GameEntry, ClosingTheWindowRestoresTheVideoModeAndAutoRepeat) {
    const char* modeDisplay = std::getenv("GAME_TEST_MODE_DISPLAY");
    if (modeDisplay == nullptr || modeDisplay[0] == '\0') {
        GTEST_SKIP() << "GAME_TEST_MODE_DISPLAY is not set: no dummy-driver Xorg";
    }
    const ModeServerRun run(modeDisplay);
    ASSERT_TRUE(run.Ok()) << "cannot open " << modeDisplay;

    TempDir state;
    std::ofstream(state.File("dipsw")) << "0\n";  // display mode 1: 640 x 480
    std::vector<std::string> env = Environment(false, state.Path(), {"GAME_TRACE_BOARD=1"});
    env.push_back(std::string("DISPLAY=") + modeDisplay);
    GameProcess process(game, {}, env);
    ASSERT_TRUE(process.ReadUntil("board: gun", kWait)) << process.Output();
    const Window window = FindGameWindow(run.Probe());
    ASSERT_NE(window, 0u) << process.Output();
    const ModeSize during = CurrentMode(run.Probe());
    EXPECT_EQ(during.width, 640);
    EXPECT_EQ(during.height, 480);

    EndByClosingTheWindow(process, run.Probe(), window);
    run.ExpectRestored();
    EXPECT_TRUE(FileExists(state.File("boot/test"))) << process.Output();
}

TEST_F(GameEntry, ALostXConnectionEndsWithOneLine) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    GameProcess process(game, {}, PrivateEnvironment(server, state.Path()));
    ASSERT_TRUE(process.ReadUntil("board: gun", kWait)) << process.Output();
    // The whole trace line, however the pipe split it.
    ASSERT_TRUE(process.ReadUntil("\n", kWait, process.Output().find("board: gun")));
    const size_t mark = process.Output().size();
    server.Stop();
    int status = 0;
    ASSERT_TRUE(process.Wait(kWait, &status)) << process.Output();
    ASSERT_TRUE(WIFEXITED(status)) << process.Output();
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Board trace lines of the last frames and the framework's own messages
    // (the sound archives' loaders run on, finding no sample data here)
    // aside, one line and nothing of Xlib's.
    std::string after;
    std::istringstream lines(process.Output().substr(mark));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("board: ", 0) != 0 && line.rfind("00000000/", 0) != 0) after += line + "\n";
    }
    EXPECT_EQ(after, "The connection to the X display \"" + server.Name() + "\" was lost.\n");
}

TEST_F(GameEntry, ADisplayWithoutGlxIsNamed) {
    PrivateXServer server({"-extension", "GLX"});
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    GameProcess process(game, {}, PrivateEnvironment(server, state.Path()));
    int status = 0;
    ASSERT_TRUE(process.Wait(kWait, &status)) << process.Output();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(process.Output().find("no GLX"), std::string::npos) << process.Output();
    EXPECT_EQ(process.Output().find("MyApp::Initialize()"), std::string::npos) << process.Output();
    EXPECT_FALSE(FileExists(state.File("boot/test")));
}

namespace {

// The test program on a private display with a monitor byte and an input
// script; answers its exit status (-1 when it did not end in time). It draws
// its frames, and so plays its script, only while its window is not wholly
// covered: on the shared display another test's window at (0, 0) held it for
// as long as that window stayed.
int RunTestProgram(const std::string& game, const PrivateXServer& server, TempDir& state,
                   int monitor, const std::string& script, std::string* output) {
    if (monitor >= 0) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%02X\n", monitor);
        std::ofstream(state.File("dipsw")) << text;
    }
    std::ofstream(state.File("script")) << script;
    if (!MakeBootEnvironment(state, state.Path())) return -1;
    std::vector<std::string> env =
        Environment(false, state.Path(), {"GAME_JVS_SCRIPT=" + state.File("script")});
    env.push_back("DISPLAY=" + server.Name());
    GameProcess process(game, {"-t"}, env, uid_t(-1), WorkingDir(state));
    // A long script runs hundreds of paced frames: allow for a loaded machine.
    int status = 0;
    const bool ended = process.Wait(4 * kWait, &status);
    *output = process.Output();
    if (!ended || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST_F(GameEntry, TheTestProgramPicksItsModeAndShowsTheCautionOnDomestic43) {
    const struct {
        int monitor;
        const char* mode;
        bool caution;
    } cases[] = {{0x9F, "800x600:32@60", true},
                 {0xE5, "1360x768:32@60", false},
                 {0x1F, "640x480:32@60", true}};
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TempDir state;
        std::string out;
        // Some frames, then TEST: it ends the caution screen, and on the menu
        // it selects EXIT, where the cursor starts.
        EXPECT_EQ(RunTestProgram(game, server, state, c.monitor, "20\n2 test\n1\n", &out), 0)
            << out;
        // Xvfb cannot switch modes: one warning and a window of the mode's size.
        const std::string warning = std::string("game mode ") + c.mode + " is not available";
        const size_t at = out.find(warning);
        EXPECT_NE(at, std::string::npos) << out;
        EXPECT_EQ(out.find("is not available", at + warning.size()), std::string::npos) << out;
        EXPECT_EQ(out.find("Caution 51") != std::string::npos, c.caution) << out;
        struct stat st;
        ASSERT_EQ(lstat(state.File("boot/test").c_str(), &st), 0) << out;
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0644u);
        EXPECT_EQ(st.st_size, 0);
    }
}

TEST_F(GameEntry, TheTestProgramWalksEveryPageAndLeavesTheMarkerWithoutFollowingALink) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    ASSERT_EQ(::mkdir(state.File("boot").c_str(), 0755), 0);
    std::ofstream(state.File("elsewhere")) << "kept";
    ASSERT_EQ(symlink(state.File("elsewhere").c_str(), state.File("boot/test").c_str()), 0);
    // 800 x 480: the menu. From EXIT, SERVICE to each link in turn, TEST to
    // open it and the page's own way out; then SERVICE to EXIT and TEST.
    const auto press = [](const char* inputs) { return std::string("2 ") + inputs + "\n12\n"; };
    std::string script = "5\n";
    for (int link = 0; link < 13; ++link) {
        script += press("service") + press("test");
        if (link == 2) {
            script += press("test") + press("test");  // the two monitor pictures
        } else if (link == 6) {
            script += "2 service\n" + press("service test");  // input test: SERVICE held
        } else if (link == 11) {
            for (int page = 0; page < 4; ++page) script += press("test");  // four pages
        } else {
            script += press("test");  // EXIT, where the page's cursor starts
        }
    }
    script += press("service") + press("test") + "10\n";
    std::string out;
    EXPECT_EQ(RunTestProgram(game, server, state, 0x20, script, &out), 0) << out;
    EXPECT_EQ(out.find("Caution"), std::string::npos) << out;
    // The pages' handler lines in the order of the walk, the host deleted last.
    size_t at = 0;
    for (const char* line :
         {"TCL_SYSTEM_INFORMATION_MENU - OnEnter()", "TCL_STORAGE_INFORMATION_MENU::OnExit",
          "TCL_CONTINUOUS_MENU::OnEnter", "TCL_NETWORK_SETTING_MENU::OnEnter",
          "TCL_NETWORK_SETTING_MENU::OnExit", "TCL_CONTINUOUS_MENU::OnEnter",
          "TCL_NETWORK_MENU::~TCL_NETWORK_MENU()", "TCL_GAMEASG_MENU::~TCL_GAMEASG_MENU()"}) {
        const size_t next = out.find(line, at);
        ASSERT_NE(next, std::string::npos) << line << "\n" << out;
        at = next + 1;
    }
    struct stat st;
    ASSERT_EQ(lstat(state.File("boot/test").c_str(), &st), 0) << out;
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(st.st_size, 0);
    std::ifstream kept(state.File("elsewhere"));
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept");
}

TEST_F(GameEntry, TheTestProgramRefusesAMalformedScript) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    std::string out;
    EXPECT_EQ(RunTestProgram(game, server, state, 0x20, "2 test\n3 jump\n", &out), 1) << out;
    EXPECT_NE(out.find("line 2: unknown input \"jump\""), std::string::npos) << out;
    EXPECT_FALSE(FileExists(state.File("boot/test"))) << out;
}

namespace {

// Pixels of a window's picture: the menu's grey background and white text.
struct MenuPicture {
    long grey = 0;
    long white = 0;
    long all = 0;
};

MenuPicture TakeMenuPicture(Display* display, Window window) {
    MenuPicture p;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) return p;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(a.width), unsigned(a.height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return p;
    for (int y = 0; y < a.height; y += 2) {
        for (int x = 0; x < a.width; x += 2) {
            const unsigned long v = XGetPixel(image, x, y);
            const int r = int(v >> 16 & 0xFF), g = int(v >> 8 & 0xFF), b = int(v & 0xFF);
            ++p.all;
            if (r >= 74 && r <= 79 && g >= 74 && g <= 79 && b >= 74 && b <= 79) ++p.grey;
            if (r > 200 && g > 200 && b > 200) ++p.white;
        }
    }
    XDestroyImage(image);
    return p;
}

}  // namespace

TEST_F(GameEntry, TheTestProgramOnANewStateDirectoryShowsTheRootMenu) {
    // As tools/play on a fresh clone: the boot images made in the working
    // directory, then "game -t" on the state directory that nothing else has
    // touched; SERVICE and TEST come from a script once the picture is taken.
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir top;
    const std::string stateDir = top.File("game/state");
    ASSERT_TRUE(MakeBootEnvironment(top, stateDir));
    EXPECT_FALSE(FileExists(stateDir + "/dipsw"));
    const std::string script = top.File("script");
    std::ofstream(script) << "300\n2 test\n2\n";  // TEST on EXIT, where the cursor starts
    std::vector<std::string> env =
        Environment(false, stateDir, {"GAME_JVS_SCRIPT=" + script});
    env.push_back("DISPLAY=" + server.Name());
    GameProcess process(game, {"-t"}, env, uid_t(-1), WorkingDir(top));
    ASSERT_TRUE(process.ReadUntil("Enter main loop", kWait)) << process.Output();
    const Window window = FindGameWindow(server.Get());
    ASSERT_NE(window, 0u) << process.Output();
    // The root menu: grey background with white text ("GAME TEST MENU", the
    // links); the caution screen is black and a menu without its font has no
    // text.
    MenuPicture picture;
    for (int i = 0; i < 200 && (picture.grey * 2 < picture.all || picture.white < 400); ++i) {
        usleep(50000);
        picture = TakeMenuPicture(server.Get(), window);
    }
    EXPECT_GT(picture.grey * 2, picture.all) << process.Output();
    EXPECT_GE(picture.white, 400) << process.Output();
    int status = 0;
    ASSERT_TRUE(process.Wait(kWait, &status)) << process.Output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << process.Output();
    EXPECT_EQ(process.Output().find("Caution"), std::string::npos) << process.Output();
    EXPECT_NE(process.Output().find("a 1280x768 window is used"), std::string::npos)
        << process.Output();
    EXPECT_TRUE(FileExists(stateDir + "/boot/test")) << process.Output();
}

TEST_F(GameEntry, TheTestProgramNamesMissingBootFilesAndTheToolThatMakesThem) {
    TempDir state;
    std::ofstream(state.File("script")) << "2 test\n";
    GameProcess process(game, {"-t"},
                        Environment(true, state.Path(), {"GAME_JVS_SCRIPT=" + state.File("script")}),
                        uid_t(-1), WorkingDir(state));
    int status = 0;
    ASSERT_TRUE(process.Wait(kWait, &status)) << process.Output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << process.Output();
    const std::string& out = process.Output();
    for (const char* name :
         {"/bootenv/VEXA_KakuGothic-DB-Roman_12.tga: No such file or directory",
          "/bootenv/VEXA_KakuGothic-DB-Roman_12.abc: No such file or directory",
          "/bootenv/logo.tga: No such file or directory"})
        EXPECT_NE(out.find(state.Path() + name), std::string::npos) << name << "\n" << out;
    EXPECT_NE(out.find(ToolPath("make_boot_images") + ", run in this working directory"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Enter main loop"), std::string::npos) << out;
    EXPECT_FALSE(FileExists(state.File("boot/test"))) << out;
}

TEST_F(GameEntry, TheTestProgramEntersGameModeWhereTheServerSwitchesModes) {
    const char* modeDisplay = std::getenv("GAME_TEST_MODE_DISPLAY");
    if (modeDisplay == nullptr || modeDisplay[0] == '\0') {
        GTEST_SKIP() << "GAME_TEST_MODE_DISPLAY is not set: no dummy-driver Xorg";
    }
    ModeServerLock lock(modeDisplay);
    XDisplayKeeper probe(modeDisplay);
    ASSERT_NE(probe.Get(), nullptr) << "cannot open " << modeDisplay;
    const ModeSize before = CurrentMode(probe.Get());
    const struct {
        int monitor, width, height;
    } cases[] = {{0x00, 640, 480}, {0x60, 1280, 768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        TempDir state;
        char dip[16];
        std::snprintf(dip, sizeof dip, "0x%02X\n", c.monitor);
        std::ofstream(state.File("dipsw")) << dip;
        // Frames enough to look at the mode, then TEST (caution screen or EXIT).
        std::ofstream(state.File("script")) << "600\n2 test\n2\n";
        ASSERT_TRUE(MakeBootEnvironment(state, state.Path()));
        std::vector<std::string> env =
            Environment(false, state.Path(), {"GAME_JVS_SCRIPT=" + state.File("script")});
        env.push_back(std::string("DISPLAY=") + modeDisplay);
        GameProcess process(game, {"-t"}, env, uid_t(-1), WorkingDir(state));
        ASSERT_TRUE(process.ReadUntil("Enter main loop", kWait)) << process.Output();
        const ModeSize during = CurrentMode(probe.Get());
        EXPECT_EQ(during.width, c.width);
        EXPECT_EQ(during.height, c.height);
        int status = 0;
        ASSERT_TRUE(process.Wait(kWait, &status)) << process.Output();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << process.Output();
        char viewport[64];
        std::snprintf(viewport, sizeof viewport, "viewport %dx%d", c.width, c.height);
        EXPECT_NE(process.Output().find(viewport), std::string::npos) << process.Output();
        EXPECT_EQ(process.Output().find("is not available"), std::string::npos);
        const ModeSize after = CurrentMode(probe.Get());
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
    }
}

// The game on the sample data set with a script: power-on hands over to the
// link negotiation, the warning and the attract modes in order, the settings
// lines print once, and TEST in the script ends the game with status 0.
// SIGHUP leaves it running; SIGTERM ends it once.
TEST_F(GameFlowEntry, ModesFollowInOrderAndTestEndsTheGame) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    ASSERT_TRUE(MakeSampleData(state));
    // TEST well after power-on has handed over.
    std::ofstream(state.File("script")) << "1500\n2 test\n100\n";
    GameProcess process(game, {}, FlowEnvironment(server, state, state.File("script")), uid_t(-1),
                        WorkingDir(state));
    ASSERT_TRUE(process.ReadUntil("flow: mode 3\n", kPowerOnWait)) << process.Output();
    int status = 0;
    ASSERT_TRUE(process.Wait(kPowerOnWait, &status)) << process.Output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << process.Output();
    const std::string& out = process.Output();
    const size_t m0 = out.find("flow: mode 0\n"), m1 = out.find("flow: mode 1\n"),
                 m2 = out.find("flow: mode 2\n"), m3 = out.find("flow: mode 3\n");
    ASSERT_NE(m0, std::string::npos) << out;
    EXPECT_LT(m0, m1);
    EXPECT_LT(m1, m2);
    EXPECT_LT(m2, m3);
    EXPECT_EQ(Count(out, "MATCHCOUNT ........ "), 1u) << out;
    EXPECT_EQ(Count(out, "DIFFICULTY ........ "), 2u) << out;
    EXPECT_EQ(Count(out, "CABINETID  ........ "), 1u) << out;
    EXPECT_EQ(Count(out, "MyApp::Finalize()\n"), 1u) << out;
}

TEST_F(GameFlowEntry, SighupLeavesTheGameRunningAndSigtermEndsItOnce) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    ASSERT_TRUE(MakeSampleData(state));
    ASSERT_TRUE(MarkWarningShown(state));
    GameProcess process(game, {}, UnshadedFlowEnvironment(server, state, ""), uid_t(-1), WorkingDir(state));
    // The handlers are in place once the frames run.
    ASSERT_TRUE(process.ReadUntil("flow: mode 1\n", kPowerOnWait)) << process.Output();
    ASSERT_EQ(kill(process.Pid(), SIGHUP), 0);
    ASSERT_TRUE(process.ReadUntil("flow: mode 3\n", kWait)) << "ended by SIGHUP?\n" << process.Output();
    ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(process, "after SIGTERM");
}

// A coined game on the 640 x 480 window (display mode 1: the flow is the
// same in every mode, and the software renderer fills a third of the pixels
// of 1280 x 768) of a fresh state directory whose warning was shown before
// (the warning mode hands over at once), from power-on into the first story
// mission's play. The script aims all along at (416, 393): the right half
// (story; no practice) and the sixth portrait. It drops two coins at once,
// then presses START and the trigger again and again, so that whatever the
// frame step (1 to 4 under load) every screen gets them: the first game
// (the tutorial, cleared as its play begins) runs its game main to the end,
// then the mode select, the character select, the practice select (phase 4
// skipped), the outline, and the story game main reaches play (state 12).
TEST_F(GameFlowEntry, ACoinedGamePlaysTheFirstGameAndReachesTheStoryMissionsPlay) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    ASSERT_TRUE(MakeSampleData(state));
    ASSERT_TRUE(MarkWarningShown(state));
    std::ofstream(state.File("dipsw")) << "0\n";
    {
        std::ofstream script(state.File("script"));
        script << "aim=416,393\n1 coin1\n2\n1 coin1\n";
        for (int i = 0; i < 400; ++i) script << "10\n1 start\n10\n1 trigger\n";
    }
    // A cabinet's sound device, OpenAL's silent one, whatever this process
    // was given: a run without one warns, which a normal run does not.
    std::vector<std::string> env = UnshadedFlowEnvironment(server, state, state.File("script"));
    std::erase_if(env, [](const std::string& e) { return e.rfind("ALSOFT_CONF=", 0) == 0; });
    SetEnvironment(env, "ALSOFT_DRIVERS=null");
    GameProcess process(game, {}, env, uid_t(-1), WorkingDir(state));
    const std::string play = "flow: main 12\n";
    ASSERT_TRUE(process.ReadUntil(play, kPowerOnWait)) << process.Output();
    const size_t firstPlay = process.Output().find(play);
    ASSERT_TRUE(process.ReadUntil(play, 2 * kPowerOnWait, firstPlay + play.size())) << process.Output();
    const std::string out = process.Output();
    const size_t secondPlay = out.find(play, firstPlay + play.size()) + play.size();
    // The trace lines of one kind up to the story mission's play.
    const auto lines = [&out, secondPlay](const char* kind) {
        std::vector<int> numbers;
        const std::string prefix = std::string("flow: ") + kind + " ";
        for (size_t at = out.find(prefix); at < secondPlay; at = out.find(prefix, at + 1))
            numbers.push_back(std::atoi(out.c_str() + at + prefix.size()));
        return numbers;
    };
    // Power-on, the link check, the warning (handing over), the attract
    // cycle, the game.
    EXPECT_EQ(lines("mode"), (std::vector<int>{0, 1, 2, 3, 4})) << out;
    // First game, mode select, character select, outline, game main.
    EXPECT_EQ(lines("sequence"), (std::vector<int>{1, 2, 3, 5, 6})) << out;
    // The first game's game main plays the tutorial to its cleared end
    // (no fade-in in the first game); the story's fades in and plays.
    EXPECT_EQ(lines("main"), (std::vector<int>{0, 1, 5, 7, 11, 12, 20, 23, 21, 24, 25, 0, 1, 5, 7, 8, 11, 12}))
        << out;
    EXPECT_EQ(out.find("cannot read"), std::string::npos) << "a bank is missing from the sample data\n" << out;
    // A normal run through a game prints no warning either.
    EXPECT_EQ(NormalRunUnexpectedLines(out.substr(0, secondPlay)), "") << "lines beyond the informational ones";
    ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(process, "after SIGTERM");
}

// Without a coin the attract cycle shows, after the warning, the information
// pages, the movie, the title, the game explanation, the demonstration and the
// ranking (steps 0, 1, 2, 6, 4, 5); the title speaks its line (the sample
// voice archive's second of 1 kHz) on the sound output. The explanation runs
// a real game: the game main in its explanation mode reaches play release
// (11) and play (12), the script goes through its lessons, and with the gun
// aimed at window pixel (400, 300) all along the demonstration fighter aims
// at that pixel at the end of the first lesson. Power-on and the whole cycle,
// until it comes round to the information pages, print only the lines of a
// normal run (an operator switches the cabinet on and leaves it). In display
// mode 1 (640 x 480): the cycle is the same in every mode, and the software
// renderer fills a third of the pixels of 1280 x 768.
TEST_F(GameFlowEntry, WithoutACoinTheAttractCycleShowsEveryScreenInOrder) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    ASSERT_TRUE(MakeSampleData(state));
    std::ofstream(state.File("dipsw")) << "0\n";  // display mode 1: 640 x 480
    std::ofstream(state.File("script")) << "aim=400,300\n30000\n";
    const std::string wav = state.File("game.wav");
    std::vector<std::string> env;
    for (const std::string& e : UnshadedFlowEnvironment(server, state, state.File("script"))) {
        if (e.rfind("ALSOFT_", 0) != 0) env.push_back(e);
    }
    env.push_back("ALSOFT_CONF=" + WriteWaveDeviceConf(wav));
    GameProcess process(game, {}, env, uid_t(-1), WorkingDir(state));
    ASSERT_TRUE(process.ReadUntil("flow: attract 5\n", 2 * kPowerOnWait)) << process.Output();
    const size_t ranking = process.Output().find("flow: attract 5\n");
    ASSERT_TRUE(process.ReadUntil("flow: attract 0\n", kPowerOnWait, ranking)) << process.Output();
    const std::string out = process.Output();
    // The next mode or attract line after `from`.
    const auto nextStep = [&out](size_t from) {
        return std::min(out.find("flow: mode ", from), out.find("flow: attract ", from));
    };
    size_t at = out.find("flow: mode 2\n");  // the warning
    ASSERT_NE(at, std::string::npos) << out;
    size_t explanation = std::string::npos, demonstration = std::string::npos;
    for (const char* step : {"flow: mode 3\n", "flow: attract 0\n", "flow: attract 1\n", "flow: attract 2\n",
                             "flow: attract 6\n", "flow: attract 4\n", "flow: attract 5\n"}) {
        const size_t next = out.find(step, at);
        ASSERT_NE(next, std::string::npos) << step << out;
        EXPECT_EQ(nextStep(at + 1), next) << "before " << step << out;
        if (std::string(step) == "flow: attract 6\n") explanation = next;
        if (std::string(step) == "flow: attract 4\n") demonstration = next;
        at = next;
    }
    // The explanation's game (made while the title ends) and its script.
    const auto lines = [&out](const char* kind, size_t from, size_t to) {
        std::vector<int> numbers;
        const std::string prefix = std::string("flow: ") + kind + " ";
        for (size_t p = out.find(prefix, from); p < to; p = out.find(prefix, p + 1))
            numbers.push_back(std::atoi(out.c_str() + p + prefix.size()));
        return numbers;
    };
    const size_t title = out.find("flow: attract 2\n");
    EXPECT_EQ(lines("main", title, demonstration), (std::vector<int>{0, 1, 5, 7, 11, 12})) << out;
    EXPECT_EQ(lines("explanation", explanation, demonstration),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 9, 10, 13}))
        << out;
    // At the end of the first lesson the fighter aims at the window pixel
    // the script's gun points at (the gun reading rounds to a pixel).
    const size_t aimLine = out.find("flow: lesson-aim ", explanation);
    ASSERT_LT(aimLine, demonstration) << out;
    EXPECT_EQ(out.find("flow: lesson-aim ", aimLine + 1), out.find("flow: lesson-aim ", demonstration)) << out;
    int aimX = -1, aimY = -1, onScreen = -1;
    ASSERT_EQ(std::sscanf(out.c_str() + aimLine, "flow: lesson-aim %d %d %d", &aimX, &aimY, &onScreen), 3) << out;
    EXPECT_NEAR(aimX, 400, 1) << out;
    EXPECT_NEAR(aimY, 300, 1) << out;
    EXPECT_EQ(onScreen, 1) << out;
    EXPECT_EQ(out.find("cannot read"), std::string::npos) << "a bank is missing from the sample data\n" << out;
    ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(process, "after SIGTERM");
    EXPECT_EQ(NormalRunUnexpectedLines(process.Output()), "") << "lines beyond the informational ones";
    SoxStat whole;
    ASSERT_TRUE(ReadSoxStat(wav, &whole));
    bool spoken = false;
    for (double t = 0.0; t + 0.5 <= whole.seconds && !spoken; t += 0.5) {
        SoxStat part;
        spoken = ReadSoxStat(wav, &part, t, 0.5) && part.amplitude > 0.1 && part.frequency > 950.0 &&
                 part.frequency < 1050.0;
    }
    EXPECT_TRUE(spoken) << "no second of 1 kHz in " << whole.seconds << " s of sound";
}

// A coin during the information pages ends them at once: the title follows
// without the movie. The coin is key 5 on the game window, tapped once the
// pages show.
TEST_F(GameFlowEntry, ACoinDuringTheInformationPagesJumpsToTheTitle) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    if (!Xdotool(server.Name(), {"version"})) GTEST_SKIP() << "xdotool is not installed";
    TempDir state;
    ASSERT_TRUE(MakeSampleData(state));
    ASSERT_TRUE(MarkWarningShown(state));
    GameProcess process(game, {}, UnshadedFlowEnvironment(server, state, ""), uid_t(-1), WorkingDir(state));
    ASSERT_TRUE(process.ReadUntil("flow: attract 0\n", kPowerOnWait)) << process.Output();
    ASSERT_NE(FindGameWindow(server.Get()), 0u) << process.Output();
    ASSERT_TRUE(Xdotool(server.Name(), {"key", "5"}));
    ASSERT_TRUE(process.ReadUntil("flow: attract 2\n", kWait)) << process.Output();
    const std::string out = process.Output();
    const size_t info = out.find("flow: attract 0\n");
    EXPECT_EQ(out.find("flow: ", info + 1), out.find("flow: attract 2\n", info)) << out;
    ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(process, "after SIGTERM");
}
