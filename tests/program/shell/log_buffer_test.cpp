// The bounded text log.
#include "program/shell/log_buffer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Reads the file as it is, without changing line ends. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(LogBuffer, WithoutABufferEveryOperationAnswersZero) {
    CLogBuffer log;
    EXPECT_EQ(log.Append("text %d", 1), 0);
    EXPECT_EQ(log.Clear(), 0);
    EXPECT_EQ(log.Release(), 0);
    TempDir dir;
    EXPECT_EQ(log.Save(dir.File("log").c_str(), 1), 0);
    // Null, not an empty text: the two tell a log without a buffer from a cleared one.
    EXPECT_EQ(log.GetText(), nullptr);
}

TEST(LogBuffer, ATextMustLeaveRoomForItsTerminatingZero) {
    CLogBuffer log;
    ASSERT_EQ(log.Allocate(16), 1);
    EXPECT_EQ(log.Append("%s", "0123456789abcdef"), 0);  // 16 characters
    EXPECT_EQ(log.GetLength(), 0u);
    EXPECT_EQ(log.Append("%s", "0123456789abcde"), 1);  // 15 characters
    EXPECT_STREQ(log.GetText(), "0123456789abcde");
    EXPECT_EQ(log.Append("x"), 0);  // full: every non-empty text is refused
    EXPECT_STREQ(log.GetText(), "0123456789abcde");
    // Length 15, no new characters and the zero make exactly 16.
    EXPECT_EQ(log.Append("%s", ""), 1);  // an empty text still fits
    EXPECT_EQ(log.GetLength(), 15u);
}

TEST(LogBuffer, TextsAppendUntilFullAndClearStartsOver) {
    CLogBuffer log;
    ASSERT_EQ(log.Allocate(32), 1);
    EXPECT_EQ(log.Append("coin %d\n", 1), 1);
    EXPECT_EQ(log.Append("coin %d\n", 2), 1);
    EXPECT_STREQ(log.GetText(), "coin 1\ncoin 2\n");
    // Two lines of 7 characters use 14 of 32 bytes, which leaves 17 characters and the zero. This
    // text has 32.
    EXPECT_EQ(log.Append("%s", "a text too long for what is left"), 0);
    EXPECT_STREQ(log.GetText(), "coin 1\ncoin 2\n");  // dropped whole
    EXPECT_EQ(log.Clear(), 1);
    EXPECT_EQ(log.GetLength(), 0u);
    EXPECT_STREQ(log.GetText(), "");
    EXPECT_EQ(log.Append("again"), 1);
    EXPECT_STREQ(log.GetText(), "again");

    // A new allocation replaces the old buffer.
    ASSERT_EQ(log.Allocate(8), 1);
    EXPECT_EQ(log.GetCapacity(), 8u);
    EXPECT_STREQ(log.GetText(), "");
    // From here the log behaves as it did before its first allocation.
    EXPECT_EQ(log.Release(), 1);
    EXPECT_EQ(log.Append("x"), 0);
}

TEST(LogBuffer, LongFormattedTextsAreCutAtTheWorkBuffer) {
    CLogBuffer log;
    ASSERT_EQ(log.Allocate(4096), 1);
    const std::string big(2000, 'a');
    EXPECT_EQ(log.Append("%s", big.c_str()), 1);
    // The text is formatted into a work buffer first, which holds 1023 characters and the zero.
    // What is cut there still counts as success, unlike a text too long for the log itself, which
    // is dropped whole.
    EXPECT_EQ(log.GetLength(), 1023u);
}

TEST(LogBuffer, SaveOverwritesOrAppends) {
    TempDir dir;
    const std::string path = dir.File("warnings.log");
    CLogBuffer log;
    ASSERT_EQ(log.Allocate(64), 1);
    ASSERT_EQ(log.Append("first\n"), 1);
    EXPECT_EQ(log.Save(path.c_str(), 1), 1);
    // The second argument chooses: 1 starts the file anew, 0 adds to it. Saving does not empty the
    // log, so the same text is written twice.
    EXPECT_EQ(log.Save(path.c_str(), 0), 1);
    EXPECT_EQ(ReadFile(path), "first\nfirst\n");
    EXPECT_EQ(log.Save(path.c_str(), 1), 1);
    EXPECT_EQ(ReadFile(path), "first\n");
}

TEST(LogBuffer, AFileThatCannotBeOpenedIsReported) {
    TempDir dir;
    CLogBuffer log;
    ASSERT_EQ(log.Allocate(16), 1);
    DebugCapture capture(3);
    // Save does not make missing folders.
    EXPECT_EQ(log.Save(dir.File("missing/dir/log").c_str(), 1), 0);
    EXPECT_TRUE(capture.Contains("log save failure")) << capture.Text();
}
