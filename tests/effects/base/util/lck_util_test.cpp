/*
 * Checks the memory moves, fills and byte swaps on small buffers, and the warning output by
 * capturing stderr. Bytes just outside each fill are checked too, so a wrong unit for the count
 * shows up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "effects/base/util/lck_memory.h"
#include "effects/base/util/lck_output.h"

namespace {

TEST(LckMemoryTest, MovesOverlapBothWaysAndHalfWordsByHalfTheBytes) {
    struct Case {
        int dst, src;
        size_t bytes;
        bool halfWords;
        const char* expected;
    };
    // The half-word move drops an odd byte: 7 moves 6 bytes, 5 moves 4 and 1 moves nothing.
    const Case cases[] = {
        {2, 0, 6, false, "ababcdefijkl"}, {0, 2, 6, false, "cdefghghijkl"},
        {2, 0, 7, true, "ababcdefijkl"},  {0, 2, 5, true, "cdefefghijkl"},
        {0, 2, 1, true, "abcdefghijkl"},
    };
    for (const Case& c : cases) {
        char buffer[] = "abcdefghijkl";
        if (c.halfWords) {
            LckMemMove16(buffer + c.dst, buffer + c.src, c.bytes);
        } else {
            LckMemMove(buffer + c.dst, buffer + c.src, c.bytes);
        }
        EXPECT_STREQ(buffer, c.expected) << c.dst << " " << c.src << " " << c.bytes;
    }
}

TEST(LckMemoryTest, FillsCountWordsAndSwapsBytes) {
    uint8_t buffer[12];
    std::memset(buffer, 0xEE, sizeof buffer);
    // The count is in elements, so two half words cover bytes 1 to 4, low byte first, from an odd
    // address.
    LckMemSet16(buffer + 1, 0x1234, 2);
    EXPECT_EQ(buffer[0], 0xEE);
    EXPECT_EQ(buffer[1], 0x34);
    EXPECT_EQ(buffer[4], 0x12);
    EXPECT_EQ(buffer[5], 0xEE);
    LckMemSet32(buffer, 0xA1B2C3D4, 2);
    EXPECT_EQ(buffer[4], 0xD4);
    EXPECT_EQ(buffer[7], 0xA1);
    EXPECT_EQ(buffer[8], 0xEE);
    LckMemSet(buffer, 7, 3);
    EXPECT_EQ(buffer[2], 7);
    // This byte is left from the 32-bit fill, as the byte fill stops after three.
    EXPECT_EQ(buffer[3], 0xA1);
    EXPECT_EQ(LckByteSwap32(0x11223344u), 0x44332211u);
    EXPECT_EQ(LckByteSwap16(0x1122), 0x2211);
}

TEST(LckOutputTest, WarningIsVerbatimAndCutAt67Characters) {
    testing::internal::CaptureStderr();
    // The percent sign arrives as an argument and must not be formatted a second time.
    LckWarn("%s", "100%d done\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "100%d done\n");

    const std::string longText(200, 'x');
    testing::internal::CaptureStderr();
    LckWarn("[Lck][Err]%s\n", longText.c_str());
    const std::string out = testing::internal::GetCapturedStderr();
    // The full text is 10 + 200 + 1 = 211 characters, so the cut also loses the newline.
    EXPECT_EQ(out.size(), 67u);
    EXPECT_EQ(out.substr(0, 12), "[Lck][Err]xx");
}

}  // namespace
