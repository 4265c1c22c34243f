#include "framework/core/address_word.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/debug_capture.h"

namespace {

// A little image: a header of three offset words, then records.
struct Header {
    uint32_t first;  // offset of a Record from the image start
    uint32_t name;   // offset of a text from the image start
    uint32_t none;   // 0: no target
};

struct Record {
    uint32_t value;
    uint32_t next;  // offset from the record block (image + 16)
};

constexpr uint32_t kBlock = 16;

std::vector<uint8_t> MakeImage() {
    std::vector<uint8_t> image(64, 0);
    Header h = {16, 40, 0};
    std::memcpy(image.data(), &h, sizeof h);
    Record a = {111, 8};  // next -> record at block + 8
    Record b = {222, 0};
    std::memcpy(image.data() + 16, &a, sizeof a);
    std::memcpy(image.data() + 24, &b, sizeof b);
    std::memcpy(image.data() + 40, "name", 5);
    return image;
}

uint32_t* WordInImage(std::vector<uint8_t>& image, size_t offset) {
    return reinterpret_cast<uint32_t*>(image.data() + offset);
}

}  // namespace

TEST(AddressWord, RelocatedWordsReadAsPointersAndRoundTripByteExact) {
    std::vector<uint8_t> image = MakeImage();
    const std::vector<uint8_t> original = image;
    uint8_t* begin = image.data();
    uint8_t* end = begin + image.size();

    ASSERT_TRUE(PlAddrWordRelocate(WordInImage(image, 0), begin, begin, end));
    ASSERT_TRUE(PlAddrWordRelocate(WordInImage(image, 4), begin, begin, end));
    ASSERT_TRUE(PlAddrWordRelocate(WordInImage(image, 8), begin, begin, end));
    ASSERT_TRUE(PlAddrWordRelocate(WordInImage(image, 20), begin + kBlock, begin, end));
    ASSERT_TRUE(PlAddrWordRelocate(WordInImage(image, 28), begin + kBlock, begin, end));

    // Self-relative: target minus the word's own address.
    int32_t rel;
    std::memcpy(&rel, begin + 4, 4);
    EXPECT_EQ(rel, 40 - 4);

    auto* header = reinterpret_cast<Header*>(begin);
    Record* first = PlAddrWordGet<Record>(&header->first);
    ASSERT_EQ(reinterpret_cast<uint8_t*>(first), begin + 16);
    EXPECT_EQ(first->value, 111u);
    Record* second = PlAddrWordGet<Record>(&first->next);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->value, 222u);
    EXPECT_EQ(PlAddrWordGet<Record>(&second->next), nullptr);  // 0 stays null
    EXPECT_EQ(PlAddrWordGet<const char>(&header->none), nullptr);
    EXPECT_STREQ(PlAddrWordGet<const char>(&header->name), "name");

    // The image works wherever it lies: move it and the words still point inside.
    std::vector<uint8_t> moved(image);
    auto* movedHeader = reinterpret_cast<Header*>(moved.data());
    EXPECT_EQ(PlAddrWordGet<Record>(&movedHeader->first)->value, 111u);

    ASSERT_TRUE(PlAddrWordUnrelocate(WordInImage(image, 0), begin));
    ASSERT_TRUE(PlAddrWordUnrelocate(WordInImage(image, 4), begin));
    ASSERT_TRUE(PlAddrWordUnrelocate(WordInImage(image, 8), begin));
    ASSERT_TRUE(PlAddrWordUnrelocate(WordInImage(image, 20), begin + kBlock));
    ASSERT_TRUE(PlAddrWordUnrelocate(WordInImage(image, 28), begin + kBlock));
    EXPECT_EQ(image, original);
}

TEST(AddressWord, WordOrTargetOutsideTheImageIsRefusedWithAMessage) {
    std::vector<uint8_t> buffer(128, 0);
    uint8_t* begin = buffer.data() + 32;
    uint8_t* end = begin + 64;
    struct Case {
        const char* what;
        ptrdiff_t wordAt;  // from begin
        uint32_t offset;   // from begin
    };
    const Case cases[] = {
        {"word before the image", -4, 8},    {"word straddling the end", 62, 8},
        {"word past the end", 64, 8},        {"target past the end", 0, 65},
        {"target far away", 0, 0xFFFFFFF0u}, {"word referring to itself", 12, 12},
    };
    for (const Case& c : cases) {
        uint32_t* word = reinterpret_cast<uint32_t*>(begin + c.wordAt);
        std::memcpy(word, &c.offset, 4);
        DebugCapture cap;
        EXPECT_FALSE(PlAddrWordRelocate(word, begin, begin, end)) << c.what;
        EXPECT_TRUE(cap.Contains("PlAddrWordRelocate: ")) << c.what;
        uint32_t after;
        std::memcpy(&after, word, 4);
        EXPECT_EQ(after, c.offset) << c.what;  // left as it was
        std::memset(word, 0, 4);
    }

    // The end of the image itself is a valid target (an empty range may start there).
    uint32_t* word = reinterpret_cast<uint32_t*>(begin);
    *word = 64;
    EXPECT_TRUE(PlAddrWordRelocate(word, begin, begin, end));
    EXPECT_EQ(PlAddrWordGet<uint8_t>(word), end);
}

TEST(AddressWord, UnrelocateRefusesTargetsItCannotExpressAsAnOffset) {
    std::vector<uint8_t> image(64, 0);
    uint32_t* word = WordInImage(image, 32);
    ASSERT_TRUE(PlAddrWordSet(word, image.data() + 8));
    DebugCapture cap;
    EXPECT_FALSE(PlAddrWordUnrelocate(word, image.data() + 16));  // target below the base
    EXPECT_TRUE(cap.Contains("PlAddrWordUnrelocate: "));
    EXPECT_EQ(PlAddrWordGet<uint8_t>(word), image.data() + 8);  // unchanged
    cap.Clear();
    EXPECT_FALSE(PlAddrWordUnrelocate(word, image.data() + 8));  // would read back as 0
    EXPECT_TRUE(PlAddrWordUnrelocate(word, image.data()));
    EXPECT_EQ(*word, 8u);
}

TEST(AddressWord, SetLinksNearbyTargetsAndRefusesUnreachableOnes) {
    static uint8_t farAway[16];
    std::vector<uint8_t> block(16, 0);
    uint32_t* word = WordInImage(block, 0);

    EXPECT_TRUE(PlAddrWordSet(word, block.data() + 12));
    EXPECT_EQ(PlAddrWordGet<uint8_t>(word), block.data() + 12);
    EXPECT_TRUE(PlAddrWordSet(word, nullptr));
    EXPECT_EQ(*word, 0u);

    // Heap data and static data lie far apart on a 64-bit build; a target
    // whether near or far is either linked exactly or refused with a message.
    DebugCapture cap;
    int64_t distance = reinterpret_cast<intptr_t>(farAway) - reinterpret_cast<intptr_t>(word);
    bool reachable = distance >= INT32_MIN && distance <= INT32_MAX;
    EXPECT_EQ(PlAddrWordSet(word, farAway), reachable);
    if (reachable) {
        EXPECT_EQ(PlAddrWordGet<uint8_t>(word), farAway);
    } else {
        EXPECT_TRUE(cap.Contains("PlAddrWordSet: "));
        EXPECT_EQ(*word, 0u);
    }

    // A target 3 GiB away is never reachable (the address is only compared).
    cap.Clear();
    const void* tooFar =
        reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(word) + (uintptr_t(3) << 30));
    EXPECT_FALSE(PlAddrWordSet(word, tooFar));
    EXPECT_TRUE(cap.Contains("PlAddrWordSet: "));
    EXPECT_FALSE(PlAddrWordSet(word, word));  // would read back as null
}
