// Offset lists built by PlOffsetList and applied by the framework.
#include "tools/formats/offset_list_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/chunk/offset_list.h"
#include "framework/core/address_word.h"

namespace {

uint32_t* WordAt(std::vector<uint8_t>& b, size_t offset) {
    return reinterpret_cast<uint32_t*>(b.data() + offset);
}

TEST(OffsetListWriter, CodeLengthsFollowTheDistances) {
    std::vector<uint8_t> block(0x20000, 0);
    PlOffsetList list(block.data());
    // 4, 8 and 300 bytes apart: one, one and two bytes; then a four-byte code.
    ASSERT_EQ(list.Add(block.data() + 312), 1);
    ASSERT_EQ(list.Add(block.data() + 4), 1);
    ASSERT_EQ(list.Add(block.data() + 12), 1);
    ASSERT_EQ(list.Add(block.data() + 312 + 70000), 1);
    EXPECT_EQ(list.Add(block.data() + 12), 0);  // already present
    EXPECT_EQ(list.Add(block.data() + 13), 0);  // not on a word
    EXPECT_EQ(list.Add(nullptr), 1);
    EXPECT_EQ(list.GetSize(), 12u);  // the length word and 1 + 1 + 2 + 4 code bytes
    std::vector<uint8_t> out(12, 0xAA);
    EXPECT_EQ(list.Write(out.data(), 11), 0);
    ASSERT_EQ(list.Write(out.data(), out.size()), 1);
    const uint32_t words4 = 70000 / 4 + 0xC0000000u;
    const std::vector<uint8_t> expect = {12,   0,    0, 0, 0x41, 0x42, 0x80, 75,
                                         uint8_t(words4 >> 24), uint8_t(words4 >> 16),
                                         uint8_t(words4 >> 8), uint8_t(words4)};
    EXPECT_EQ(out, expect);
    // Padding: a fifth code makes 9 code bytes, rounded up to 12.
    ASSERT_EQ(list.Add(block.data() + 312 + 70004), 1);
    EXPECT_EQ(list.GetSize(), 16u);
    std::vector<uint8_t> padded(16, 0xAA);
    ASSERT_EQ(list.Write(padded.data(), padded.size()), 1);
    EXPECT_EQ(std::vector<uint8_t>(padded.begin() + 13, padded.end()),
              std::vector<uint8_t>(3, 0));

    PlOffsetList invalid(nullptr);
    EXPECT_TRUE(invalid.IsFailed());
    EXPECT_EQ(invalid.Add(block.data()), 0);
    EXPECT_EQ(invalid.GetSize(), 0u);
    PlOffsetList empty(block.data());
    EXPECT_EQ(empty.Write(out.data(), out.size()), 0);
}

// A writer builds a block with address words, turns them into offsets with
// AddField, and the loader's apply gives the same addresses back.
TEST(OffsetListWriter, AddFieldRoundTripsThroughApply) {
    std::vector<uint8_t> block(512, 0);
    ASSERT_TRUE(PlAddrWordSet(WordAt(block, 8), block.data() + 400));
    ASSERT_TRUE(PlAddrWordSet(WordAt(block, 100), block.data() + 16));
    PlOffsetList list(block.data());
    EXPECT_EQ(list.AddField(8), 1);
    EXPECT_EQ(list.AddField(100), 1);
    EXPECT_EQ(list.AddField(200), 1);   // null: skipped
    EXPECT_EQ(list.AddField(8), 0);     // named already: left as it is
    uint32_t w;
    std::memcpy(&w, block.data() + 8, 4);
    EXPECT_EQ(w, 400u);
    std::memcpy(&w, block.data() + 100, 4);
    EXPECT_EQ(w, 16u);
    const std::vector<uint8_t> stored = block;

    std::vector<uint8_t> encoded(list.GetSize());
    ASSERT_EQ(list.Write(encoded.data(), encoded.size()), 1);
    ASSERT_EQ(PlApplyOffsetList(block.data(), encoded.data(), block.size(), encoded.size()), 1);
    EXPECT_EQ(PlAddrWordGet<uint8_t>(WordAt(block, 8)), block.data() + 400);
    EXPECT_EQ(PlAddrWordGet<uint8_t>(WordAt(block, 100)), block.data() + 16);
    EXPECT_EQ(PlAddrWordGet<uint8_t>(WordAt(block, 200)), nullptr);
    ASSERT_EQ(PlUnapplyOffsetList(block.data(), encoded.data(), block.size(), encoded.size()), 1);
    EXPECT_EQ(block, stored);
}

}  // namespace
