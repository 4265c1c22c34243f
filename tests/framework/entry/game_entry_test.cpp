// Runs the game executable (build/bin/game, found beside this test's folder)
// as a child process: dispatch, start-up, the board path fed by synthetic X
// input, the display mode of the monitor setting, and the orderly end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// After gtest: Xlib defines macros (None, Bool) that gtest's headers use as names.
#include <X11/Xlib.h>

#include "platform/jvs_input_source.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

extern char** environ;

namespace {

constexpr int kWait = 15000;  // ms

std::string GamePath() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = '\0';
    std::string dir(self);
    dir.erase(dir.rfind('/'));
    return dir + "/../bin/game";
}

// The environment of this test, without DISPLAY when asked, with GAME_STATE_DIR
// and the extra settings.
std::vector<std::string> Environment(bool withDisplay, const std::string& stateDir,
                                     const std::vector<std::string>& extra = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!withDisplay && std::strncmp(*e, "DISPLAY=", 8) == 0) continue;
        if (std::strncmp(*e, "GAME_STATE_DIR=", 15) == 0) continue;
        if (std::strncmp(*e, "GAME_TRACE_BOARD=", 17) == 0) continue;
        env.emplace_back(*e);
    }
    env.push_back("GAME_STATE_DIR=" + stateDir);
    for (const std::string& e : extra) env.push_back(e);
    return env;
}

// The game as a child process with its standard output and error on one pipe.
class GameProcess {
public:
    GameProcess(const std::string& path, const std::vector<std::string>& args,
                const std::vector<std::string>& env) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<char*> argv = {const_cast<char*>(path.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_fd = fds[0];
    }
    ~GameProcess() {
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0) close(m_fd);
    }

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    const std::string& Output() const { return m_output; }

    // Reads output until the text appears after `from`, the pipe ends or the
    // time runs out.
    bool ReadUntil(const std::string& text, int msec, size_t from = 0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(msec);
        while (m_output.find(text, from) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(int(left.count()))) break;
        }
        return m_output.find(text, from) != std::string::npos;
    }

    void ReadFor(int msec) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(msec);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(int(left.count()))) return;
        }
    }

    // Reads to the end of the output, then the exit status; false on time-out.
    bool Wait(int msec, int* status) {
        ReadFor(msec);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(msec);
        while (std::chrono::steady_clock::now() < end) {
            const pid_t r = waitpid(m_pid, status, WNOHANG);
            if (r == m_pid) {
                m_reaped = true;
                return true;
            }
            usleep(10000);
        }
        return false;
    }

private:
    bool ReadSome(int msec) {
        pollfd p = {m_fd, POLLIN, 0};
        if (poll(&p, 1, msec) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        m_output.append(buffer, size_t(n));
        return true;
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_reaped = false;
    std::string m_output;
};

// Ends the game with SIGINT and checks the orderly end: exit 0, one finalise.
void EndWithSigint(GameProcess& process) {
    ASSERT_EQ(kill(process.Pid(), SIGINT), 0);
    int status = 0;
    ASSERT_TRUE(process.Wait(kWait, &status)) << "the game did not end after SIGINT\n"
                                              << process.Output();
    ASSERT_TRUE(WIFEXITED(status)) << process.Output();
    EXPECT_EQ(WEXITSTATUS(status), 0) << process.Output();
    const std::string& out = process.Output();
    const size_t first = out.find("MyApp::Finalize()\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find("MyApp::Finalize()\n", first + 1), std::string::npos) << out;
}

// The game window (a child of the root named "TEST(KORVANTIS)"), or 0.
Window FindGameWindow(Display* display) {
    for (int attempt = 0; attempt < 500; ++attempt) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && found == 0; ++i) {
                char* name = nullptr;
                if (XFetchName(display, children[i], &name) && name != nullptr) {
                    if (std::strcmp(name, "TEST(KORVANTIS)") == 0) found = children[i];
                    XFree(name);
                }
            }
            if (children != nullptr) XFree(children);
        }
        if (found != 0) return found;
        usleep(20000);
    }
    return 0;
}

// Runs xdotool on a display with an argument vector; true when it ran and succeeded.
bool Xdotool(const std::string& display, const std::vector<std::string>& args) {
    std::vector<char*> argv = {const_cast<char*>("xdotool")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), envp.data()) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string TraceLine(int x, int y, int width, int height, unsigned switches) {
    char line[64];
    std::snprintf(line, sizeof line, "board: gun %04x %04x switches %02x", JvsGunReading(x, width),
                  JvsGunReading(y, height), switches);
    return line;
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// An X server of this test's own (Xvfb choosing a free display), so that the
// game's window, the pointer and the keyboard are not shared with the tests
// that run beside this one.
class PrivateXServer {
public:
    PrivateXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd",   fd,          "-screen",
                                         "0",    "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p = {fds[0], POLLIN, 0};
        char c = 0;
        while (m_pid > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) m_name = ":" + number;
        if (!m_name.empty()) m_keeper = OpenDisplayRetrying(m_name.c_str());
    }
    ~PrivateXServer() {
        if (m_keeper != nullptr) XCloseDisplay(m_keeper);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // Null when the server did not start.
    Display* Get() const { return m_keeper; }
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
    Display* m_keeper = nullptr;
};

// Skips the test (fails it under CI) when no private X server could start.
#define REQUIRE_PRIVATE_X(server)                                                   \
    do {                                                                            \
        if ((server).Get() == nullptr) {                                            \
            const char* ci = std::getenv("CI");                                     \
            if (ci != nullptr && std::strcmp(ci, "true") == 0) FAIL() << "no Xvfb"; \
            GTEST_SKIP() << "Xvfb could not be started";                            \
        }                                                                           \
    } while (0)

// The game's environment on the private server, with the board trace.
std::vector<std::string> PrivateEnvironment(const PrivateXServer& server,
                                            const std::string& stateDir) {
    std::vector<std::string> env = Environment(false, stateDir, {"GAME_TRACE_BOARD=1"});
    env.push_back("DISPLAY=" + server.Name());
    return env;
}

}  // namespace

TEST(GameEntry, RunsUntilSigintAndExitsZeroWithTheExitMarker) {
    const std::string game = GamePath();
    ASSERT_EQ(access(game.c_str(), X_OK), 0) << game << " is missing";
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    GameProcess process(game, {}, PrivateEnvironment(server, state.Path()));
    ASSERT_TRUE(process.Started());
    ASSERT_TRUE(process.ReadUntil("MyApp::Initialize()\n", kWait)) << process.Output();
    // Frames run with the board polled (the signal handlers are in place).
    ASSERT_TRUE(process.ReadUntil("board: gun", kWait)) << process.Output();

    // Monitor setting off: display mode 1, a 640 x 480 window.
    const Window window = FindGameWindow(server.Get());
    ASSERT_NE(window, 0u) << process.Output();
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(server.Get(), window, &attributes));
    EXPECT_EQ(attributes.width, 640);
    EXPECT_EQ(attributes.height, 480);

    EndWithSigint(process);
    EXPECT_TRUE(FileExists(state.File("boot/test"))) << process.Output();
}

TEST(GameEntry, TheWideMonitorSettingOpensMode7) {
    const std::string game = GamePath();
    ASSERT_EQ(access(game.c_str(), X_OK), 0) << game << " is missing";
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    std::ofstream(state.File("dipsw")) << "0x60\n";  // monitor bits 011
    GameProcess process(game, {}, PrivateEnvironment(server, state.Path()));
    ASSERT_TRUE(process.ReadUntil("board: gun", kWait)) << process.Output();
    const Window window = FindGameWindow(server.Get());
    ASSERT_NE(window, 0u) << process.Output();
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(server.Get(), window, &attributes));
    EXPECT_EQ(attributes.width, 1280);
    EXPECT_EQ(attributes.height, 768);
    EndWithSigint(process);
}

TEST(GameEntry, DashTRunsTheTestProgramAndOnlyExactlyDashT) {
    const std::string game = GamePath();
    ASSERT_EQ(access(game.c_str(), X_OK), 0) << game << " is missing";
    TempDir state;
    GameProcess test(game, {"-t"}, Environment(false, state.Path()));
    int status = 0;
    ASSERT_TRUE(test.Wait(kWait, &status)) << test.Output();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(test.Output().find("test and service menu is not available"), std::string::npos)
        << test.Output();
    EXPECT_EQ(test.Output().find("MyApp::"), std::string::npos) << test.Output();

    // "-tx" is not "-t": the game starts (and, without a display, says why).
    GameProcess other(game, {"-tx"}, Environment(false, state.Path()));
    ASSERT_TRUE(other.Wait(kWait, &status)) << other.Output();
    EXPECT_NE(other.Output().find("game: no X display"), std::string::npos) << other.Output();
    EXPECT_EQ(other.Output().find("test and service menu"), std::string::npos) << other.Output();
}

TEST(GameEntry, WithoutAnXDisplaySaysWhyAndFails) {
    const std::string game = GamePath();
    ASSERT_EQ(access(game.c_str(), X_OK), 0) << game << " is missing";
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
}

TEST(GameEntry, TheWindowDrivesTheSimulatedGunThroughTheBoard) {
    const std::string game = GamePath();
    ASSERT_EQ(access(game.c_str(), X_OK), 0) << game << " is missing";
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    if (!Xdotool(server.Name(), {"version"})) GTEST_SKIP() << "xdotool is not installed";
    TempDir state;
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
