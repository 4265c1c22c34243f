/*
 * Launches programs from argument vectors in blocking, polled and detached form, and checks the
 * status each form hands back. GAME_ON_BOARD decides whether anything is run at all, so the tests
 * that launch set it first through a scoped guard. A polled program goes from start to repeated
 * polls until its status arrives, while a detached one has no handle and is collected by reaping.
 * The variable, the command hook and the child processes belong to the whole test process, so a
 * test has to leave them as it found them.
 */
#include "platform/command_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// A stat failure of whatever kind reads as absent, and a link counts only if its target exists.
bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Sets GAME_ON_BOARD for the scope (null: unset).
class ScopedOnBoard {
public:
    explicit ScopedOnBoard(const char* value) {
        const char* old = std::getenv("GAME_ON_BOARD");
        // Kept apart from the text, since a variable set to an empty string must come back as set,
        // not as unset.
        m_hadOld = old != nullptr;
        // Copied now because a later setenv or unsetenv may invalidate the pointer from getenv.
        if (old) m_old = old;
        if (value) {
            setenv("GAME_ON_BOARD", value, 1);
        } else {
            unsetenv("GAME_ON_BOARD");
        }
    }
    ~ScopedOnBoard() {
        if (m_hadOld) {
            setenv("GAME_ON_BOARD", m_old.c_str(), 1);
        } else {
            unsetenv("GAME_ON_BOARD");
        }
    }

private:
    bool m_hadOld;
    std::string m_old;
};

}  // namespace

TEST(CommandRunner, OffTheBoardLogsAndRunsNothing) {
    TempDir dir;
    std::string marker = dir.File("marker");
    // The cast gives the braced list one element type. "yes" shows that a non-empty value is not
    // enough to count as on the board.
    for (const char* setting : {static_cast<const char*>(nullptr), "0", "yes"}) {
        ScopedOnBoard board(setting);
        DebugCapture capture;
        EXPECT_FALSE(PlatformOnBoard());
        EXPECT_EQ(PlatformRunCommand({"touch", marker}), PLATFORM_COMMAND_NOT_RUN);
        EXPECT_FALSE(Exists(marker));
        EXPECT_TRUE(capture.Contains("[cmd] not run: touch " + marker + "\n")) << capture.Text();
    }
}

TEST(CommandRunner, OnTheBoardRunsTheVectorAndAnswersItsStatus) {
    ScopedOnBoard board("1");
    EXPECT_TRUE(PlatformOnBoard());
    EXPECT_EQ(PlatformRunCommand({"true"}), 0);
    // The answer is the exit code 1 itself, not the raw wait status, which would be 256.
    EXPECT_EQ(PlatformRunCommand({"false"}), 1);

    // Arguments reach the program as they are: no shell splits or interprets them.
    TempDir dir;
    // A shell would end the command at the semicolon and split at the blanks. One file of exactly
    // this name proves that the text arrived as a single argument.
    std::string odd = dir.File("one;touch two $(x) `y`");
    EXPECT_EQ(PlatformRunCommand({"touch", odd}), 0);
    EXPECT_TRUE(Exists(odd));
    EXPECT_FALSE(Exists(dir.File("two")));
}

TEST(CommandRunner, FailuresToRun) {
    ScopedOnBoard board("1");
    DebugCapture capture(1);
    EXPECT_EQ(PlatformRunCommand({}), PLATFORM_COMMAND_FAILED);
    EXPECT_EQ(PlatformRunCommand({""}), PLATFORM_COMMAND_FAILED);
    EXPECT_EQ(PlatformRunCommand({"/nonexistent/program-that-is-missing"}),
              PLATFORM_COMMAND_FAILED);
    EXPECT_TRUE(capture.Contains("cannot run /nonexistent/program-that-is-missing"))
        << capture.Text();
}

// Polls until the program has ended (bounded: a few seconds at most).
int PollToEnd(int handle) {
    // 5000 rounds with a 1 ms sleep bound the wait, so a hung program makes the caller's
    // comparison fail instead of blocking the run.
    for (int i = 0; i < 5000; ++i) {
        int status = PlatformPollCommand(handle);
        if (status != PLATFORM_COMMAND_RUNNING) return status;
        usleep(1000);
    }
    return PLATFORM_COMMAND_RUNNING;
}

TEST(CommandRunner, StartedProgramsArePolledToTheirStatusAndReaped) {
    ScopedOnBoard board("1");
    int running = PlatformStartCommand({"sleep", "0.3"});
    ASSERT_GT(running, 0);
    EXPECT_EQ(PlatformPollCommand(running), PLATFORM_COMMAND_RUNNING) << "returns at once";
    EXPECT_EQ(PollToEnd(running), 0);
    EXPECT_EQ(PlatformPollCommand(running), PLATFORM_COMMAND_FAILED) << "the handle is spent";

    int failing = PlatformStartCommand({"false"});
    ASSERT_GT(failing, 0);
    EXPECT_EQ(PollToEnd(failing), 1);
    // A missing program is reported by the start itself, so there is no handle to poll.
    EXPECT_EQ(PlatformStartCommand({"no-such-program-here"}), PLATFORM_COMMAND_FAILED);

    ASSERT_EQ(PlatformStartDetached({"true"}), 0);
    int reaped = 0;
    // Reaping does not wait: it answers 0 while the child still runs, hence the loop.
    for (int i = 0; i < 5000 && reaped == 0; ++i) {
        reaped = PlatformReapCommands();
        if (reaped == 0) usleep(1000);
    }
    EXPECT_EQ(reaped, 1) << "a detached child is reaped once it ends";
    // With WNOHANG, 0 would mean a child still running; -1 means there is none, which covers the
    // polled programs above too.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "no child is left";
}

TEST(CommandRunner, StartOffTheBoardLogsAndRunsNothing) {
    ScopedOnBoard board(nullptr);
    DebugCapture capture;
    EXPECT_EQ(PlatformStartCommand({"ping", "-c", "1", "127.0.0.1"}), PLATFORM_COMMAND_NOT_RUN);
    EXPECT_EQ(PlatformStartDetached({"dhcpcd", "-R", "eth1"}), PLATFORM_COMMAND_NOT_RUN);
    EXPECT_NE(capture.Text().find("[cmd] not run: dhcpcd -R eth1"), std::string::npos);
}

TEST(CommandRunner, HookRecordsVectorsAndAnswersScriptedStatuses) {
    ScopedOnBoard board("1");
    std::vector<std::vector<std::string>> seen;
    PlatformSetCommandHook([&seen](const std::vector<std::string>& argv) {
        seen.push_back(argv);
        return argv[0] == "ping" ? 1 : 0;
    });
    EXPECT_EQ(PlatformRunCommand({"ifconfig", "eth1", "up"}), 0);
    // A hooked start still gives a positive handle, and the scripted status 1 comes out of the
    // first poll.
    int handle = PlatformStartCommand({"ping", "127.0.0.1"});
    ASSERT_GT(handle, 0);
    EXPECT_EQ(PlatformPollCommand(handle), 1);
    // The hook holds a reference to a local vector, so it is removed before that vector goes out
    // of scope.
    PlatformSetCommandHook(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"ifconfig", "eth1", "up"}));
    EXPECT_EQ(seen[1], (std::vector<std::string>{"ping", "127.0.0.1"}));
}

TEST(CommandRunner, CommandTextQuotesWhatAShellWouldSplit) {
    EXPECT_EQ(PlatformCommandText({"umount", "/dev/hdb3"}), "umount /dev/hdb3");
    // A quote inside a word closes the quoting, adds an escaped quote and opens it again. An empty
    // argument becomes '' so that it stays visible.
    EXPECT_EQ(PlatformCommandText({"echo", "a b", "it's", ""}), "echo 'a b' 'it'\\''s' ''");
}
