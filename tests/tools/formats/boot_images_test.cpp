#include "tools/formats/boot_images.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

TEST(BootImagesWrite, EachFileThatCannotBeWrittenIsNamedWithItsReason) {
    TempDir dir;
    const std::string font = dir.File("font.tga"), glyphs = dir.File("font.abc");
    const std::string logo = dir.File("logo.tga"), cursor = dir.File("missing/cursor.tga");
    // A folder where the logo goes; no folder for the cursor.
    ASSERT_EQ(mkdir(logo.c_str(), 0755), 0);
    std::vector<std::string> problems;
    EXPECT_FALSE(WriteBootImages(font, glyphs, logo, cursor, false, &problems));
    EXPECT_EQ(problems, (std::vector<std::string>{logo + ": Is a directory",
                                                  cursor + ": No such file or directory"}));
    // The others were written all the same.
    struct stat st;
    EXPECT_EQ(stat(font.c_str(), &st), 0);
    EXPECT_EQ(stat(glyphs.c_str(), &st), 0);
    // Kept when present: nothing to write, nothing to report.
    problems.clear();
    ASSERT_EQ(mkdir(dir.File("missing").c_str(), 0755), 0);
    EXPECT_TRUE(WriteBootImages(font, glyphs, logo, cursor, true, &problems));
    EXPECT_TRUE(problems.empty());
}
