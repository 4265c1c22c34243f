/*
 * Checks that PlatformMapPath moves board paths below the state directory but leaves the joystick
 * and /proc alone, and that PlatformStateDir follows GAME_STATE_DIR.
 */
#include "platform/state_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

TEST(StatePaths, BoardPathsMapIntoTheStateDirectory) {
    ScopedStateDir state;
    const std::string s = state.Path();
    struct Case {
        const char* board;
        std::string expected;
    };
    // Some prefixes get a new folder name, /mnt/fdc and /dev/lbb keep their whole path, and
    // /dev/i2c/0 becomes a single file name.
    const Case cases[] = {
        {"/tmp/vexaboot/dipsw", s + "/boot/dipsw"},
        {"/var/tmp/warning", s + "/var/warning"},
        {"/usr/lib/boot/logo.tga", s + "/bootenv/logo.tga"},
        {"/mnt/fdc/deliver/a.bin", s + "/mnt/fdc/deliver/a.bin"},
        {"/dev/lbb", s + "/dev/lbb"},
        {"/dev/i2c/0", s + "/dev/i2c_0"},
        {"/dev/input/js0", "/dev/input/js0"},
        {"/proc/meminfo", "/proc/meminfo"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlatformMapPath(c.board), c.expected) << c.board;
    struct stat st;
    EXPECT_EQ(stat((s + "/boot").c_str(), &st), 0);
    EXPECT_EQ(stat((s + "/var").c_str(), &st), 0);
}

TEST(StatePaths, StateDirIsCreatedOnFirstUse) {
    TempDir tmp;
    std::string dir = tmp.File("a/b/state");
    setenv("GAME_STATE_DIR", dir.c_str(), 1);
    EXPECT_EQ(PlatformStateDir(), dir);
    struct stat st;
    // The missing parents a and b have to be made too.
    EXPECT_EQ(stat(dir.c_str(), &st), 0);
    // The environment belongs to the whole process, so later tests would see it.
    unsetenv("GAME_STATE_DIR");
}
