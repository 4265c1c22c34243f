/*
 * Exercises the memory helpers for overlapping moves, fills and byte swaps. Moves run in place on
 * one buffer and are compared with a copy that went through a separate vector.
 */
#include "framework/memory/mem_util.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<uint8_t> Counting(size_t n) {
    std::vector<uint8_t> v(n);
    // Values wrap from 255 to 0, so the 256 bytes used below are all different and a misplaced
    // byte shows.
    std::iota(v.begin(), v.end(), uint8_t(1));
    return v;
}

// What a plain byte loop gives for a move of n bytes from src to dst offsets.
std::vector<uint8_t> Expected(std::vector<uint8_t> v, size_t dst, size_t src, size_t n) {
    std::vector<uint8_t> copy(v.begin() + src, v.begin() + src + n);
    std::copy(copy.begin(), copy.end(), v.begin() + dst);
    return v;
}

TEST(MemUtil, MovesHandleOverlapInBothDirections) {
    struct Case {
        void (*move)(void*, const void*, size_t);
        size_t dst, src, n, moved;
    };
    // The wider moves drop the remainder: 103 bytes make 25 words, so 100 are moved, and 3 bytes
    // make none.
    const Case cases[] = {
        {PlMemMove, 3, 0, 100, 100},   {PlMemMove, 0, 3, 100, 100},   {PlMemMove, 40, 0, 0, 0},
        {PlMemMove32, 4, 0, 103, 100}, {PlMemMove32, 0, 8, 103, 100}, {PlMemMove32, 0, 4, 3, 0},
        {PlMemMove16, 2, 0, 101, 100}, {PlMemMove16, 0, 6, 101, 100},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> v = Counting(256);
        std::vector<uint8_t> want = Expected(v, c.dst, c.src, c.moved);
        c.move(v.data() + c.dst, v.data() + c.src, c.n);
        EXPECT_EQ(v, want) << c.dst << "<-" << c.src << " n=" << c.n;
    }
}

TEST(MemUtil, FillsAndSwaps) {
    std::vector<uint8_t> v(40, 0xEE);
    // Starts at an odd offset and covers bytes 1 to 3; bytes 0 and 4 are guards.
    PlMemSet(v.data() + 1, 0x5A, 3);
    EXPECT_EQ(v[0], 0xEE);
    EXPECT_EQ(v[3], 0x5A);
    EXPECT_EQ(v[4], 0xEE);

    uint32_t words[5] = {};
    // The count is in elements, not bytes.
    PlMemFill32(words, 0x11223344u, 4);
    EXPECT_EQ(words[3], 0x11223344u);
    EXPECT_EQ(words[4], 0u);
    uint16_t halves[5] = {};
    PlMemFill16(halves, 0xBEEF, 4);
    EXPECT_EQ(halves[3], 0xBEEF);
    EXPECT_EQ(halves[4], 0);

    EXPECT_EQ(PlByteSwap32(0x11223344u), 0x44332211u);
    EXPECT_EQ(PlByteSwap16(0x1122), 0x2211);
}

}  // namespace
