/*
 * Opens small chunk images in memory through the shape and morph motion holders and checks how
 * their address words are relocated, then tests the library's hook slots and state forwarders.
 * Fixture writes a valid image of 140 bytes, and the tests change one or two of its words or cut
 * it short before opening it. An open either relocates the image in place and fills the holder, or
 * reports an error and leaves both as they were. Reports go through a callback into a global list
 * that SetUp empties.
 */
#include "graphics/objects/morph/qv_data_holder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "framework/core/address_word.h"
#include "graphics/lib/debug/qv_error.h"
#include "graphics/lib/gl/qv_hooks.h"
#include "graphics/objects/chunk_file/hy_chunk_file.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "tests/support/debug_capture.h"

namespace {

// A global, because the error callback is a plain function that carries no context of its own.
// Each entry is a level and a code.
std::vector<std::pair<int32_t, int32_t>> g_holderReports;
void RecordHolderReport(int32_t level, int32_t code) { g_holderReports.emplace_back(level, code); }

// A small model-library chunk file: header, one chunk whose data holds a
// null word, a float, and two address words, an end chunk, then the
// relocation list naming the three words.
constexpr size_t kChunk = 32;  // first chunk, from the file start
// Offsets in the list and in the address words count from the chunk, not from the file: 16 here
// means byte 48 of the file.
constexpr size_t kData = 16;   // the chunk's data, from the chunk
constexpr size_t kEnd = 96;    // end chunk
constexpr size_t kList = 112;  // relocation list
// The list's 16-byte header and three 4-byte entries end the image at 140 with no slack, so a
// count of 4 already runs past it.
constexpr size_t kHolderSize = kList + 16 + 3 * 4;

// Each instance has its own bytes, since a successful open rewrites them and an image cannot be
// opened as a fresh one twice.
struct Fixture {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kHolderSize, 0);

    void Put(size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
    void PutTag(size_t at, const char* tag) { std::memcpy(&bytes[at], tag, 4); }
    uint8_t* Data() { return bytes.data() + kChunk + kData; }

    Fixture() {
        PutTag(0, "QKIF");
        Put(4, 16);
        Put(8, 2);
        Put(12, kChunk);
        Put(20, kList);
        PutTag(kChunk, "QKSH");
        // The size leaves out the chunk's first 8 bytes: 96 - 32 - 8 = 56.
        Put(kChunk + 4, kEnd - kChunk - 8);
        Put(kChunk + 8, kData);
        const size_t d = kChunk + kData;
        Put(d + 0, 0x11111111);
        Put(d + 4, 0);  // listed, stays null
        const float lastFrame = 42.5f;
        std::memcpy(&bytes[d + 8], &lastFrame, 4);
        Put(d + 12, kData);       // -> data start
        // 16 + 24 = 40 from the chunk is byte 72 of the file, where the text is written.
        Put(d + 16, kData + 24);  // -> payload
        std::memcpy(&bytes[d + 24], "PAYLOAD", 8);
        PutTag(kEnd, "QEND");
        Put(kList + 8, 3);
        Put(kList + 16, kData + 4);
        Put(kList + 20, kData + 12);
        // Still names the word at 32 from the chunk: 35 with its two low bits cleared.
        Put(kList + 24, (kData + 16) | 3);  // the two low bits are ignored
    }
};

class QvDataHolder : public ::testing::Test {
protected:
    void SetUp() override {
        qvInitErrorTable();
        qvSetErrorCallback(RecordHolderReport);
        g_holderReports.clear();
    }
    void TearDown() override { qvInitErrorTable(); }
    using Reports = std::vector<std::pair<int32_t, int32_t>>;
};

// Follows each kind of word through a good open: an unlisted one stays as it was, a listed null
// stays null, and the other two become addresses inside the image.
TEST_F(QvDataHolder, ShapeOpenRelocatesAndStoresTheDataStart) {
    Fixture f;
    QvShapeHolder holder{nullptr};
    ASSERT_EQ(qvShapeOpen(&holder, f.bytes.data(), f.bytes.size()), 1);
    uint8_t* data = f.Data();
    EXPECT_EQ(holder.data, data);
    const uint32_t* words = reinterpret_cast<const uint32_t*>(data);
    EXPECT_EQ(words[0], 0x11111111u);
    EXPECT_EQ(PlAddrWordTarget(&words[1]), nullptr);
    EXPECT_EQ(PlAddrWordGet<uint8_t>(&words[3]), data);
    EXPECT_STREQ(PlAddrWordGet<const char>(&words[4]), "PAYLOAD");
    EXPECT_TRUE(g_holderReports.empty());
    qvShapeClose(&holder);
    EXPECT_EQ(holder.data, nullptr);
}

// The marker address stands in the holder beforehand, so the test can tell an untouched holder
// from one that was cleared on failure.
TEST_F(QvDataHolder, WrongTagReportsAndLeavesHolderAndImage) {
    Fixture f;
    f.PutTag(0, "QKIX");
    const std::vector<uint8_t> before = f.bytes;
    int marker = 0;
    QvShapeHolder shape{&marker};
    EXPECT_EQ(qvShapeOpen(&shape, f.bytes.data(), f.bytes.size()), 0);
    EXPECT_EQ(shape.data, &marker);
    QvMorphMotionHolder morph{1, &marker, 2, nullptr, 4};
    EXPECT_EQ(qvMorphMotionOpen(&morph, f.bytes.data(), f.bytes.size()), 0);
    EXPECT_EQ(morph.data, &marker);
    EXPECT_EQ(morph.layerWord0, 1u);
    EXPECT_EQ(f.bytes, before);
    // The same fault is reported as 55 by the shape open and as 56 by the morph motion open.
    EXPECT_EQ(g_holderReports, (Reports{{3, 55}, {3, 56}}));
}

// Each row spoils one word of a good image. The refusal must be whole: entries listed before the
// bad one may not stay relocated, or the image would be half in file form.
TEST_F(QvDataHolder, BadImagesAreRefusedWholeWithoutReadingOutside) {
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    const Case cases[] = {
        {"first chunk past the end", 12, kHolderSize - 4},
        {"list past the end", 20, kHolderSize - 8},
        {"entry count past the end", kList + 8, 4},
        {"huge entry count", kList + 8, 0x7FFFFFFF},
        {"listed word past the end", kList + 16, uint32_t(kHolderSize - kChunk)},
        {"word points past the end", kChunk + kData + 12, uint32_t(kHolderSize)},
        {"word listed twice", kList + 24, kData + 12},
        {"data offset past the end", kChunk + 8, 0xFFFFFF00u},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Put(c.at, c.value);
        // Copied after the edit, so the later comparison covers only what the open call did.
        const std::vector<uint8_t> before = f.bytes;
        QvShapeHolder holder{nullptr};
        DebugCapture cap(1);
        EXPECT_EQ(qvShapeOpen(&holder, f.bytes.data(), f.bytes.size()), 0) << c.what;
        EXPECT_EQ(holder.data, nullptr) << c.what;
        EXPECT_EQ(f.bytes, before) << c.what;
        EXPECT_TRUE(cap.Contains("HyRelocateData")) << c.what;
    }
    // The list is emptied only in SetUp, so the total shows one report for each case.
    EXPECT_EQ(g_holderReports.size(), std::size(cases));
}

// The relocation list ends at the very last byte, so every cut from 0 to 139 bytes loses part of
// it and must be refused.
TEST_F(QvDataHolder, EveryTruncationIsRefusedOrStaysInside) {
    const Fixture full;
    DebugCapture cap(0);
    for (size_t n = 0; n < kHolderSize; ++n) {
        // Exactly n bytes on the heap, so a read past them is caught by the
        // address sanitizer build.
        std::vector<uint8_t> cut(full.bytes.begin(), full.bytes.begin() + n);
        QvShapeHolder holder{nullptr};
        EXPECT_EQ(qvShapeOpen(&holder, cut.data(), cut.size()), 0) << n;
    }
}

// The count is read as signed: 0xFFFFFFFF is -1, which means no entries and is not an error,
// unlike 0x7FFFFFFF in the table above.
TEST_F(QvDataHolder, NegativeEntryCountRelocatesNothing) {
    Fixture f;
    f.Put(kList + 8, 0xFFFFFFFFu);
    QvShapeHolder holder{nullptr};
    ASSERT_EQ(qvShapeOpen(&holder, f.bytes.data(), f.bytes.size()), 1);
    uint32_t word;
    std::memcpy(&word, f.Data() + 12, 4);
    EXPECT_EQ(word, kData);  // still the file form
}

TEST_F(QvDataHolder, MorphMotionOpenClearsHolderAndReadsLastFrame) {
    Fixture f;
    float weights[3] = {0.25f, 0.5f, 0.75f};
    // The holder starts full of leftovers, so the zeros after the open show that the call itself
    // clears it.
    QvMorphMotionHolder holder{7, nullptr, 8, weights, 9};
    ASSERT_EQ(qvMorphMotionOpen(&holder, f.bytes.data(), f.bytes.size()), 1);
    EXPECT_EQ(holder.data, f.Data());
    EXPECT_EQ(holder.layerWord0, 0u);
    EXPECT_EQ(holder.weights, nullptr);
    EXPECT_EQ(holder.layerWord4, 0u);
    // The last frame is the float at byte 8 of the data.
    EXPECT_EQ(qvMorphMotionLastFrame(&holder), 42.5f);

    holder.weights = weights;
    // Setting a weight returns the old one. The 99 has no effect on which entry is reached; the
    // last index alone picks weights[1].
    EXPECT_EQ(qvMorphSetWeight(&holder, 99, 1, 2.0f), 0.5f);
    EXPECT_EQ(qvMorphGetWeight(&holder, 99, 1), 2.0f);
    EXPECT_EQ(weights[1], 2.0f);
    EXPECT_EQ(weights[2], 0.75f);

    // Closing drops the pointers but leaves the caller's array alone. After it, reads answer 0 and
    // a set stores nothing.
    qvMorphMotionClose(&holder);
    EXPECT_EQ(holder.data, nullptr);
    EXPECT_EQ(holder.weights, nullptr);
    EXPECT_EQ(qvMorphMotionLastFrame(&holder), 0.0f);
    EXPECT_EQ(qvMorphGetWeight(&holder, 0, 0), 0.0f);
    EXPECT_EQ(qvMorphSetWeight(&holder, 0, 0, 1.0f), 0.0f);
    holder.layerWord2 = 5;
    EXPECT_EQ(qvMorphMotionInit(&holder), 1);
    EXPECT_EQ(holder.layerWord2, 0u);
}

// The last frame takes bytes 8 to 11 of the data. With the data at byte 132 of 140 they would lie
// outside, and the empty list leaves relocation nothing to refuse, so the holder's own size check
// must catch it.
TEST_F(QvDataHolder, MorphMotionNeedsItsFirstTwelveBytesInside) {
    Fixture f;
    f.Put(kChunk + 8, uint32_t(kHolderSize - kChunk - 8));  // data 8 bytes before the end
    f.Put(kList + 8, 0);
    const std::vector<uint8_t> before = f.bytes;
    QvMorphMotionHolder holder{};
    EXPECT_EQ(qvMorphMotionOpen(&holder, f.bytes.data(), f.bytes.size()), 0);
    EXPECT_EQ(f.bytes, before);
    EXPECT_EQ(g_holderReports, (Reports{{3, 56}}));
}

// The two hooks are only compared by address and are not run here.
void NodeHookA(int32_t, QvMatrix*, void*) {}
void NodeHookB(int32_t, QvMatrix*, void*) {}

// The hook and the state calls are process-wide, so the order of these steps matters.
TEST(QvHooks, SlotsAndForwarders) {
    EXPECT_EQ(qvSetNodeHook(NodeHookA), 1);
    // Answers 1 yet keeps the hook: a null does not clear the slot.
    EXPECT_EQ(qvSetNodeHook(nullptr), 1);
    EXPECT_EQ(qvGetNodeHook(), &NodeHookA);
    EXPECT_EQ(qvSetNodeHook(NodeHookB), 1);
    EXPECT_EQ(qvGetNodeHook(), &NodeHookB);
    EXPECT_EQ(qvCallUserHook(), 0);
    EXPECT_EQ(qvGetConfigWord(), 1u);
    qvSetConfigWord(5);
    EXPECT_EQ(qvGetConfigWord(), 5u);
    qvClearUserHookFlag();

    // Without the object layer's calls both answer 1 and leave the cache.
    qvSetGLStateCalls(nullptr, nullptr);
    // A mark in the cache that a real reset would wipe; it must outlast both calls while no
    // forwarders are set.
    HyGLStateGetLights()[3].typeWord = 7;
    EXPECT_EQ(qvGLStateReset(123), 1);
    EXPECT_EQ(qvGLStateFlush(), 1);
    EXPECT_EQ(HyGLStateGetLights()[3].typeWord, 7u);

    // With them (as the graphics system's start gives them), reset clears the
    // cache's lights and writes its defaults; flush marks both groups applied.
    qvSetGLStateCalls(HyGLStateApply, HyGLStateInit);
    HyGLStateGetGeneral()[0] = 0x3F800000;
    EXPECT_EQ(qvGLStateReset(123), 1);
    EXPECT_EQ(HyGLStateGetLights()[3].typeWord, 0u);
    EXPECT_EQ(HyGLStateGetGeneral()[0], 0u);
    EXPECT_EQ(HyGLStateGetGeneral()[51], 7u);    // stencil function: always
    EXPECT_EQ(HyGLStateGetGeneral()[54], 255u);  // stencil mask
    // A reset leaves neither group valid; the flush then sets both bits.
    EXPECT_EQ(HyGLStateGetValidity(), 0u);
    EXPECT_EQ(qvGLStateFlush(), 1);
    EXPECT_EQ(HyGLStateGetValidity(), HY_GL_STATE_GENERAL_VALID | HY_GL_STATE_LIGHTS_VALID);
    // Takes the forwarders out again so that later tests in the process start without them.
    qvSetGLStateCalls(nullptr, nullptr);
}

}  // namespace
