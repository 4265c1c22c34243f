/*
 * Checks writing and reading whole files in a temporary directory: the contents after a
 * replacement, what is left in the directory, the file's permissions, and the failures.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

TEST(AtomicFile, WriteReplacesWholeFileAndLeavesNoTemporaries) {
    TempDir dir;
    std::string path = dir.File("sram");
    std::vector<uint8_t> a(1000, 0xAA), b(10, 0x55), got;
    ASSERT_TRUE(PlatformWriteFileAtomic(path, a.data(), a.size()));
    ASSERT_TRUE(PlatformReadFile(path, got));
    EXPECT_EQ(got, a);
    // The second content is shorter, 10 bytes after 1000, so a tail left from the first would
    // show.
    ASSERT_TRUE(PlatformWriteFileAtomic(path, b.data(), b.size()));
    ASSERT_TRUE(PlatformReadFile(path, got));
    EXPECT_EQ(got, b);
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++entries;
    }
    // A temporary file left beside the target would make this 2.
    EXPECT_EQ(entries, 1);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(AtomicFile, MissingFileAndMissingDirectoryFail) {
    TempDir dir;
    std::vector<uint8_t> got;
    EXPECT_FALSE(PlatformReadFile(dir.File("absent"), got));
    uint8_t x = 1;
    // The write does not create missing parent directories.
    EXPECT_FALSE(PlatformWriteFileAtomic(dir.File("no/such/dir/f"), &x, 1));
}
