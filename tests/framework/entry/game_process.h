// The game executable (build/bin/game, found beside the test programs'
// folder) run as a child process by the entry tests: its output, its end,
// its window and synthetic X input.
#pragma once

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
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// After gtest: Xlib defines macros (None, Bool) that gtest's headers use as names.
#include <X11/Xlib.h>

#include "tests/support/temp_dir.h"
#include "tests/support/test_slowdown.h"
#include "tests/support/x_display.h"

extern char** environ;

// ms: a wait for what a game or tool process prints or does; a start to the
// game's first frame took over 30 s at a load average of 60 on 8 cores, and
// the sanitized sample-data tool about two minutes.
inline const int kWait = 120000 * TestSlowdown();

inline std::string GamePath() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = '\0';
    std::string dir(self);
    dir.erase(dir.rfind('/'));
    return dir + "/../bin/game";
}

// A program built beside the game.
inline std::string ToolPath(const char* name) {
    char real[PATH_MAX];
    const std::string game = GamePath();
    const std::string path = realpath(game.c_str(), real) != nullptr ? std::string(real) : game;
    return path.substr(0, path.rfind('/') + 1) + name;
}

// Puts `entry` ("NAME=value") into env in place of any entry of that name:
// of two entries the first is read.
inline void SetEnvironment(std::vector<std::string>& env, const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
    env.push_back(entry);
}

// The environment of this test, without DISPLAY when asked, with GAME_STATE_DIR,
// the extra settings and unpaced frames.
inline std::vector<std::string> Environment(bool withDisplay, const std::string& stateDir,
                                            const std::vector<std::string>& extra = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!withDisplay && std::strncmp(*e, "DISPLAY=", 8) == 0) continue;
        if (std::strncmp(*e, "GAME_STATE_DIR=", 15) == 0) continue;
        if (std::strncmp(*e, "GAME_TRACE_BOARD=", 17) == 0) continue;
        env.emplace_back(*e);
    }
    env.push_back("GAME_STATE_DIR=" + stateDir);
    // llvmpipe generates code without LLVM's optimisation passes and with
    // 128-bit vectors: the game's power-on builds the standard shader's 372
    // variants about three times faster on an empty Mesa cache (the tests'
    // own frames draw with the driver's settings).
    SetEnvironment(env, "GALLIVM_PERF=nopt");
    SetEnvironment(env, "LP_NATIVE_VECTOR_WIDTH=128");
    // llvmpipe draws on the game's own thread: with rasterizer threads Mesa
    // 22.3 can free a frame's fence before its thread unlocks it (docs/testing.md,
    // "The two-cabinet soak and llvmpipe's fence race"). A test, or the
    // caller's environment, that sets another value keeps it.
    const bool threadsSet = std::any_of(env.begin(), env.end(), [](const std::string& e) {
        return e.rfind("LP_NUM_THREADS=", 0) == 0;
    });
    if (!threadsSet) env.emplace_back("LP_NUM_THREADS=0");
    for (const std::string& e : extra) SetEnvironment(env, e);
    // The game's frames run without the 60 Hz wait (the frame timer's test
    // switch) unless the test or the caller's environment says otherwise.
    bool paceSet = false;
    for (const std::string& e : env) paceSet = paceSet || e.rfind("GAME_UNPACED_FRAMES=", 0) == 0;
    if (!paceSet) env.emplace_back("GAME_UNPACED_FRAMES=1");
    return env;
}

// The game as a child process with its standard output and error on one pipe.
class GameProcess {
public:
    // With a user id (not -1) the child runs as that user and group; with a
    // working directory it starts there. The child starts with the default
    // signal dispositions (a background job of a script ignores SIGINT).
    GameProcess(const std::string& path, const std::vector<std::string>& args,
                const std::vector<std::string>& env, uid_t asUser = uid_t(-1),
                const std::string& workDir = {}) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::vector<char*> argv = {const_cast<char*>(path.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (asUser != uid_t(-1)) {
            m_pid = fork();
            if (m_pid == 0) RunAs(path, argv.data(), envp.data(), asUser, fds);
        } else {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
            posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
            posix_spawn_file_actions_addclose(&actions, fds[0]);
            posix_spawn_file_actions_addclose(&actions, fds[1]);
            if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
            posix_spawnattr_t attributes;
            posix_spawnattr_init(&attributes);
            sigset_t defaults, none;
            sigemptyset(&defaults);
            for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
            sigemptyset(&none);
            posix_spawnattr_setsigdefault(&attributes, &defaults);
            posix_spawnattr_setsigmask(&attributes, &none);
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
            if (posix_spawn(&m_pid, path.c_str(), &actions, &attributes, argv.data(),
                            envp.data()) != 0)
                m_pid = -1;
            posix_spawnattr_destroy(&attributes);
            posix_spawn_file_actions_destroy(&actions);
        }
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
    // Output that comes after the first wait ran out is still read: a process
    // that ends late is judged on all it printed.
    bool Wait(int msec, int* status) {
        ReadFor(msec);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(msec);
        while (std::chrono::steady_clock::now() < end) {
            const pid_t r = waitpid(m_pid, status, WNOHANG);
            if (r == m_pid) {
                m_reaped = true;
                while (ReadSome(0)) {
                }
                return true;
            }
            if (!ReadSome(10)) usleep(10000);
        }
        return false;
    }

private:
    // Exit status of a child that could not become the user or run the game.
    static constexpr int kCannotRun = 126;

    // The forked child: output to the pipe, then the user's ids, then the game.
    [[noreturn]] static void RunAs(const std::string& path, char** argv, char** envp, uid_t user,
                                   int fds[2]) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
        if (setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0)
            execve(path.c_str(), argv, envp);
        _exit(kCannotRun);
    }

public:
    // True when a child started as another user could not run the game.
    static bool CouldNotRun(int status) {
        return WIFEXITED(status) && WEXITSTATUS(status) == kCannotRun;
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

// Waits for the end of a game asked to quit and checks that it was orderly:
// exit 0, one finalise, no word from Xlib.
inline void ExpectOrderlyEnd(GameProcess& process, const char* after) {
    int status = 0;
    ASSERT_TRUE(process.Wait(kWait, &status)) << "the game did not end " << after << "\n"
                                              << process.Output();
    ASSERT_TRUE(WIFEXITED(status)) << process.Output();
    EXPECT_EQ(WEXITSTATUS(status), 0) << process.Output();
    const std::string& out = process.Output();
    const size_t first = out.find("MyApp::Finalize()\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find("MyApp::Finalize()\n", first + 1), std::string::npos) << out;
    EXPECT_EQ(out.find("XIO"), std::string::npos) << out;
    EXPECT_EQ(out.find("X Error"), std::string::npos) << out;
}

inline void EndWithSigint(GameProcess& process) {
    ASSERT_EQ(kill(process.Pid(), SIGINT), 0);
    ExpectOrderlyEnd(process, "after SIGINT");
}

// The game window (a child of the root named "TEST(KORVANTIS)"), or 0.
inline Window FindGameWindow(Display* display) {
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
inline bool Xdotool(const std::string& display, const std::vector<std::string>& args) {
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

inline bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The working directory of a test program run in the state's folder, as
// tools/play lays it out: <dir>/game, whose ../fs holds the data.
inline std::string WorkingDir(const TempDir& state) {
    const std::string dir = state.File("game");
    mkdir(dir.c_str(), 0755);
    return dir;
}

// Runs make_boot_images for the state directory from the working directory;
// true when it succeeded.
inline bool MakeBootEnvironment(const TempDir& state, const std::string& stateDir) {
    GameProcess tool(ToolPath("make_boot_images"), {}, Environment(false, stateDir), uid_t(-1),
                     WorkingDir(state));
    int status = 0;
    const bool ok = tool.Wait(kWait, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(ok) << tool.Output();
    return ok;
}

// The game's environment on the private server, with the board trace.
inline std::vector<std::string> PrivateEnvironment(const PrivateXServer& server,
                                                   const std::string& stateDir) {
    std::vector<std::string> env = Environment(false, stateDir, {"GAME_TRACE_BOARD=1"});
    env.push_back("DISPLAY=" + server.Name());
    return env;
}

// Every test runs the game executable, which must have been built.
class GameEntry : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(access(game.c_str(), X_OK), 0) << game << " is missing"; }
    const std::string game = GamePath();
};

// Sends the window manager's close message (WM_DELETE_WINDOW) to the window.
inline void CloseLikeAWindowManager(Display* display, Window window) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Ends the game through its window: the same orderly end as SIGINT.
inline void EndByClosingTheWindow(GameProcess& process, Display* display, Window window) {
    CloseLikeAWindowManager(display, window);
    ExpectOrderlyEnd(process, "when its window closed");
}

// The dummy-driver Xorg of the tests that switch display modes, locked for
// the test, with its video mode and key auto-repeat as they were before.
class ModeServerRun {
public:
    explicit ModeServerRun(const char* display) : m_lock(display), m_probe(display) {
        if (m_probe.Get() == nullptr) return;
        m_before = CurrentMode(m_probe.Get());
        XKeyboardState keyboard;
        XGetKeyboardControl(m_probe.Get(), &keyboard);
        m_repeat = keyboard.global_auto_repeat;
    }
    // A connection that tells the mode.
    bool Ok() const { return m_probe.Get() != nullptr && m_before.width > 0; }
    Display* Probe() const { return m_probe.Get(); }
    // The mode and the key auto-repeat are back as they were.
    void ExpectRestored() const {
        const ModeSize after = CurrentMode(m_probe.Get());
        EXPECT_EQ(after.width, m_before.width);
        EXPECT_EQ(after.height, m_before.height);
        XKeyboardState keyboard;
        XGetKeyboardControl(m_probe.Get(), &keyboard);
        EXPECT_EQ(keyboard.global_auto_repeat, m_repeat);
    }

private:
    ModeServerLock m_lock;
    XDisplayKeeper m_probe;
    ModeSize m_before;
    int m_repeat = 0;
};
