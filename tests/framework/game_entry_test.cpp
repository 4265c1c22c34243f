// Runs the game executable (build/bin/game, found beside this test's folder).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/x_display.h"

// POSIX leaves it to the program to declare this array, which ends with a null pointer.
extern char** environ;

namespace {

// Builds the path from the running test's own location, so the working directory does not matter:
// a test at build/tests/t gives build/tests/../bin/game. An unreadable link gives an empty string,
// which the callers' access check then rejects.
std::string GamePath() {
    char self[PATH_MAX];
    // readlink adds no terminator, so one byte is kept back for the one written below.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = '\0';
    std::string dir(self);
    dir.erase(dir.rfind('/'));
    return dir + "/../bin/game";
}

// The game as a child process with its standard output and error on one pipe.
class GameProcess {
public:
    // If the pipe or the spawn fails, m_pid stays or becomes -1 and Started answers false.
    GameProcess(const std::string& path, const std::vector<std::string>& env) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child performs these actions in the order they were added: both outputs must be
        // copied from the pipe before its original descriptors are closed.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        // The arrays hold pointers into path and env, which both outlive the spawn call.
        std::vector<char*> argv = {const_cast<char*>(path.c_str()), nullptr};
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
            // A failed spawn leaves the pid unspecified, and the destructor must not signal a
            // stray process.
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to drop its copy of the write end, or reads would never see the end of
        // the pipe after the child exits.
        close(fds[1]);
        m_fd = fds[0];
    }
    ~GameProcess() {
        // A pid that was already waited for may belong to another process by now, so only an
        // unreaped child is killed. The wait after the kill leaves no zombie.
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0) close(m_fd);
    }

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    const std::string& Output() const { return m_output; }

    // Reads output until the text appears, the pipe ends or the time runs out.
    bool ReadUntil(const std::string& text, int msec) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(msec);
        // Searches everything gathered so far, so text is found even when it arrived in an earlier
        // call or was split between two reads.
        while (m_output.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(int(left.count()))) break;
        }
        return m_output.find(text) != std::string::npos;
    }

    // Reads output for the given time or until the pipe ends.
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
        // Draining first keeps the child from blocking on a full pipe. The exit wait then gets a
        // period of its own, so the whole call can take up to twice msec.
        ReadFor(msec);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(msec);
        while (std::chrono::steady_clock::now() < end) {
            // WNOHANG returns 0 while the child still runs, which leads to another try 10 ms
            // later.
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
    // False covers a time-out, an error and the end of the pipe alike; callers stop reading in
    // each case.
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

std::vector<std::string> Environment(bool withDisplay) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        // The eight characters include the equals sign, so a variable whose name merely begins
        // with DISPLAY is kept.
        if (!withDisplay && std::strncmp(*e, "DISPLAY=", 8) == 0) continue;
        env.emplace_back(*e);
    }
    return env;
}

}  // namespace

TEST(GameEntry, RunsUntilSigintAndExitsZero) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: DISPLAY is not set";
    const std::string game = GamePath();
    ASSERT_EQ(access(game.c_str(), X_OK), 0) << game << " is missing";
    XDisplayKeeper keeper;  // keeps the server from resetting under the game
    ASSERT_NE(keeper.Get(), nullptr);
    GameProcess process(game, Environment(true));
    ASSERT_TRUE(process.Started());
    // The signal is held back until the game has reported its start, so an interrupt during early
    // startup is not what gets tested.
    ASSERT_TRUE(process.ReadUntil("game: start\n", 10000)) << process.Output();
    // Let it open its window and run frames for a moment.
    process.ReadFor(500);
    ASSERT_EQ(kill(process.Pid(), SIGINT), 0);
    int status = 0;
    ASSERT_TRUE(process.Wait(10000, &status)) << "the game did not end after SIGINT\n"
                                              << process.Output();
    // Separates a normal exit from death by the signal, which is how SIGINT ends a process that
    // does not handle it.
    ASSERT_TRUE(WIFEXITED(status)) << process.Output();
    EXPECT_EQ(WEXITSTATUS(status), 0) << process.Output();
    EXPECT_NE(process.Output().find("game: end\n"), std::string::npos) << process.Output();
}

TEST(GameEntry, WithoutAnXDisplaySaysWhyAndFails) {
    const std::string game = GamePath();
    ASSERT_EQ(access(game.c_str(), X_OK), 0) << game << " is missing";
    GameProcess process(game, Environment(false));
    ASSERT_TRUE(process.Started());
    int status = 0;
    // No signal is sent here: the game has to end by itself. The test needs no X server and so is
    // not skipped without one.
    ASSERT_TRUE(process.Wait(10000, &status)) << process.Output();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(process.Output().find("XOpenDisplay():Can't open Display."), std::string::npos)
        << process.Output();
    EXPECT_NE(process.Output().find("game: no X display: DISPLAY is not set."), std::string::npos)
        << process.Output();
}
