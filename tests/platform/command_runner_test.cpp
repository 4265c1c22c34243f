#include "platform/command_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Sets GAME_ON_BOARD for the scope (null: unset).
class ScopedOnBoard {
public:
    explicit ScopedOnBoard(const char* value) {
        const char* old = std::getenv("GAME_ON_BOARD");
        m_hadOld = old != nullptr;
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
    EXPECT_EQ(PlatformRunCommand({"false"}), 1);

    // Arguments reach the program as they are: no shell splits or interprets them.
    TempDir dir;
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

TEST(CommandRunner, CommandTextQuotesWhatAShellWouldSplit) {
    EXPECT_EQ(PlatformCommandText({"umount", "/dev/hdb3"}), "umount /dev/hdb3");
    EXPECT_EQ(PlatformCommandText({"echo", "a b", "it's", ""}), "echo 'a b' 'it'\\''s' ''");
}
