// Offset lists applied to and removed from a block.
#include "framework/chunk/offset_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/core/address_word.h"
#include "tests/support/debug_capture.h"

namespace {

// A block of 64 words; words 1, 2 and 40 hold offsets, word 3 holds 0.
std::vector<uint8_t> Block() {
    std::vector<uint8_t> b(256, 0);
    // Pairs of word index and stored offset. The 256 in word 40 equals the block's size, and such
    // an offset to the very end is still accepted.
    const uint32_t words[][2] = {{1, 160}, {2, 12}, {3, 0}, {40, 256}};
    for (const auto& w : words) std::memcpy(b.data() + 4 * w[0], &w[1], 4);
    return b;
}

// Length 12: word 1 (one byte), word 2 (one byte), word 3 (one byte),
// word 40 (two bytes 0x80 0x25), padding.
const std::vector<uint8_t> kList = {12, 0, 0, 0, 0x41, 0x41, 0x41, 0x80, 0x25, 0, 0, 0};

// The index counts words, not bytes, and the pointer is good only while the vector keeps its
// buffer.
uint32_t* WordAt(std::vector<uint8_t>& b, size_t i) {
    return reinterpret_cast<uint32_t*>(b.data() + 4 * i);
}

TEST(OffsetList, ApplyAndUnapplyRoundTripByteExact) {
    std::vector<uint8_t> block = Block();
    // Applying rewrites the words in place, so this copy is the only record of the original
    // offsets to compare the round trip with.
    const std::vector<uint8_t> stored = block;
    ASSERT_EQ(PlApplyOffsetList(block.data(), kList.data(), block.size(), kList.size()), 1);
    EXPECT_EQ(PlAddrWordGet<uint8_t>(WordAt(block, 1)), block.data() + 160);
    EXPECT_EQ(PlAddrWordGet<uint8_t>(WordAt(block, 2)), block.data() + 12);
    EXPECT_EQ(PlAddrWordGet<uint8_t>(WordAt(block, 3)), nullptr);  // 0 stays null
    EXPECT_EQ(PlAddrWordGet<uint8_t>(WordAt(block, 40)), block.data() + 256);  // the end
    ASSERT_EQ(PlUnapplyOffsetList(block.data(), kList.data(), block.size(), kList.size()), 1);
    EXPECT_EQ(block, stored);

    // The length word counts itself, so 4 is a list that names no words. It succeeds and changes
    // nothing.
    const std::vector<uint8_t> empty = {4, 0, 0, 0};
    EXPECT_EQ(PlApplyOffsetList(block.data(), empty.data(), block.size(), empty.size()), 1);
    EXPECT_EQ(block, stored);
    EXPECT_EQ(PlApplyOffsetList(nullptr, kList.data(), 256, kList.size()), 0);
    EXPECT_EQ(PlApplyOffsetList(block.data(), nullptr, 256, 12), 0);
}

// Every bad list is refused with a message before any word changes.
TEST(OffsetList, BadListsAreRefusedWithoutAWrite) {
    // blockBytes is passed apart from the vector's real size, so a case can declare the 256-byte
    // block shorter than it is. message is a part of the expected text, not the whole of it.
    struct Case {
        const char* what;
        std::vector<uint8_t> list;
        size_t blockBytes;
        const char* message;
    };
    // Each code gives a step from the word before. After 0x41 has named word 1, 0x7F steps 63
    // words on to word 64, which would start at byte 256, just past the last word. 0x40 steps 0
    // words and so names word 1 again. In the last case the list itself is sound, but word 1 holds
    // 160 and the block is declared to be 100 bytes.
    const Case cases[] = {
        {"word outside", {8, 0, 0, 0, 0x41, 0xC0, 0, 0}, 256, "cut off by the length"},
        {"far word", {8, 0, 0, 0, 0x41, 0x81, 0x00, 0}, 256, "outside its block of 256 bytes"},
        {"last word", {8, 0, 0, 0, 0x41, 0x7F, 0, 0}, 256, "names the word at 256"},
        {"four-byte code", {8, 0, 0, 0, 0xC0, 0, 1, 0}, 256, "names the word at 1024"},
        {"twice", {8, 0, 0, 0, 0x41, 0x40, 0, 0}, 256, "names word 1 twice"},
        {"length", {64, 0, 0, 0, 0x41, 0, 0, 0}, 256, "offset list length 64 is outside"},
        {"short length", {2, 0, 0, 0, 0x41, 0, 0, 0}, 256, "offset list length 2"},
        {"offset outside", {8, 0, 0, 0, 0x41, 0x41, 0, 0}, 100, "holds offset 160, outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh block for each case keeps them independent. In the "twice" case word 1 is valid
        // when first named and must still be unchanged, so the whole list has to be checked before
        // the first write.
        std::vector<uint8_t> block = Block();
        const std::vector<uint8_t> stored = block;
        // Made anew for each case, so the message found can only come from the call below.
        DebugCapture capture;
        EXPECT_EQ(PlApplyOffsetList(block.data(), c.list.data(), c.blockBytes, c.list.size()), 0);
        EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
        EXPECT_EQ(block, stored);
    }
    // An end byte stops the list early; what it named is applied.
    std::vector<uint8_t> block = Block();
    // 0x3F ends the list after word 1. The 0x41 behind it would have named word 2, so that word
    // must still hold its plain offset.
    const std::vector<uint8_t> early = {8, 0, 0, 0, 0x41, 0x3F, 0x41, 0};
    ASSERT_EQ(PlApplyOffsetList(block.data(), early.data(), block.size(), early.size()), 1);
    EXPECT_EQ(PlAddrWordGet<uint8_t>(WordAt(block, 1)), block.data() + 160);
    // Word 2 was not applied, so it is read as a raw number and not through PlAddrWordGet.
    uint32_t w2;
    std::memcpy(&w2, block.data() + 8, 4);
    EXPECT_EQ(w2, 12u);
}

TEST(OffsetList, UnapplyRefusesWordsPointingOutside) {
    std::vector<uint8_t> block = Block();
    ASSERT_EQ(PlApplyOffsetList(block.data(), kList.data(), block.size(), kList.size()), 1);
    const std::vector<uint8_t> relocated = block;
    DebugCapture capture;
    // With the block declared as 100 bytes, word 1 points to byte 160, outside it. Word 2 points
    // to byte 12 and could be turned back, but it must stay relocated too: a refusal leaves the
    // block wholly in its applied state.
    EXPECT_EQ(PlUnapplyOffsetList(block.data(), kList.data(), 100, kList.size()), 0);
    EXPECT_TRUE(capture.Contains("points outside its block"));
    EXPECT_EQ(block, relocated);
}

}  // namespace
