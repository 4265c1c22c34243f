/*
 * Builds small LBDA and LBRS chunks in memory with the chunk writer, damages or keeps them, and
 * checks what the readers do. A chunk passes from the writer through an optional change to a
 * reader, which turns the offsets named by the POF0 list into address words in place and returns
 * the same pointer. The item and entry getters then work on that buffer, so reading has to come
 * before them. The layout filled in by the writer tells the tests which bytes to change or expect.
 */
#include "effects/runtime/chunk/lck_chunk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/address_word.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/effect_chunk_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the words in the machine's own byte order. The tag words in Records therefore spell their
// text on a little-endian machine: 0x20584554 is stored as 54 45 58 20, "TEX ".
Bytes Words(std::initializer_list<uint32_t> words) {
    Bytes out(words.size() * 4);
    size_t at = 0;
    for (uint32_t w : words) {
        std::memcpy(out.data() + at, &w, 4);
        at += 4;
    }
    return out;
}

// There is no bounds check here: the caller keeps at + 4 within the vector. The copy also works at
// offsets that are not aligned.
void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

uint32_t Get32(const void* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The flags are a 16-bit word at byte 12, so the mark 0x0100 shows up as the value 1 in byte 13.
uint16_t Flags(const Bytes& b) {
    uint16_t v;
    std::memcpy(&v, b.data() + 12, 2);
    return v;
}

// Three effect items (the first pointing into the second, the third absent),
// or two resource records.
std::vector<EffectChunkRecord> Records(bool lbda) {
    // The link {4, 0, 8} makes the word at byte 4 of the second record point to byte 8 of the
    // first, a link backwards in the chunk.
    if (!lbda) {
        return {{Words({0x20584554, 1, 2}), 100, true, {}},  // "TEX "
                {Words({0x204C444D, 3}), 200, true, {{4, 0, 8}}}};
    }
    // The link {4, 1, 4} leads forwards, from byte 4 of the first record to byte 4 of the second.
    // The third record has a word of its own, but being absent it must read back as no item and
    // word 0.
    return {{Words({1, 0, 3}), 0xAAAA0001, true, {{4, 1, 4}}},
            {Words({0x10, 0x20}), 0xBBBB0002, true, {}},
            {{}, 0xCCCC0003, false, {}}};
}

// Passing a layout is needed wherever a test touches bytes by position, since the places of
// records, list and POF0 block are decided by the writer.
Bytes Chunk(bool lbda, const EffectChunkOptions& options = {}, EffectChunkLayout* layout = nullptr) {
    return WriteEffectChunk(lbda ? "LBDA" : "LBRS", Records(lbda), options, layout);
}

// Lets one table or loop drive both readers; each gives back the chunk pointer, or null when it
// refuses the chunk.
void* Read(bool lbda, void* chunk, size_t bytes) {
    return lbda ? LckReadLbda(chunk, bytes) : LckReadLbrs(chunk, bytes);
}

class LckChunkTest : public ::testing::Test {
protected:
    DebugCapture framework;  // the offset list's own messages
};

// One row of the reader table: a fresh chunk is written, changed, read, and its result and stderr
// text compared.
struct Case {
    const char* name;
    bool lbda;
    // Null leaves the chunk as written. held starts as the full size and is what the reader is
    // told it has, so lowering it imitates a short buffer without shrinking the vector.
    std::function<void(Bytes&, const EffectChunkLayout&, size_t& held)> change;
    bool accepted;
    // Compared as a whole with the captured stderr, so an accepted row with "" also demands
    // silence.
    const char* messages;
};

// The version word splits into a date and a release: 2005080901 is printed as 20050809 R1, against
// the R2 that the reader expects.
const char* const kVersionMessages =
    "[Lck][Err]LBDA(Lumbrix Native Data) Version is incorrect.\n"
    "[Lck][Err] -> Dravel : Ver20050809 R2.\n"
    "[Lck][Err] -> LBDA    : Ver20050809 R1.\n";

// A refused chunk must come back byte for byte as it went in, which holds only if all checks are
// done before the first offset is changed. The rows go from the header inwards to single list
// codes, and each expects the message of the check that stops it.
TEST_F(LckChunkTest, ReadersCheckBeforeTheyWrite) {
    // Makes a change that replaces the start of the POF0 list with the given codes. In a code byte
    // the top two bits give the width and the rest counts words from the last place: 0x41 is one
    // word on, byte 4, inside the header, while 0xBF 0xFF is 0x3FFF words, byte 65532.
    auto list = [](std::initializer_list<uint8_t> given) {
        // The codes are copied into the lambda because an initializer_list does not own its
        // elements, and the change runs long after the table is built.
        return [codes = Bytes(given)](Bytes& b, const EffectChunkLayout& l, size_t&) {
            // A length word, then the codes rounded up to four bytes: three codes give 4 + 6 / 4 *
            // 4 = 8 bytes. The zero padding ends the list after the given codes.
            Bytes listBytes(4 + (codes.size() + 3) / 4 * 4, 0);
            // The length word counts itself as well as the codes and padding.
            Put32(listBytes, 0, uint32_t(listBytes.size()));
            std::copy(codes.begin(), codes.end(), listBytes.begin() + 4);
            // A longer list would overwrite what follows it in the chunk. A failure here leaves
            // just the lambda; the row itself still runs on, with the list unchanged.
            ASSERT_LE(listBytes.size(), l.listBytes);
            std::copy(listBytes.begin(), listBytes.end(), b.begin() + l.listAt);
        };
    };
    // Header words changed below: size at 4, version at 16, entry count at 20, POF0 offset at 24.
    // Holding 27 bytes cuts the last of these by one byte. The offset 0xFFFFFFF8 is close enough
    // to the top that adding 16 in 32 bits would wrap to 8. In the last row 0x48 names byte 32,
    // past the header, then 0xC0 opens a four-byte code with three bytes left.
    const Case cases[] = {
        {"written", true, nullptr, true, ""},
        {"resources", false, nullptr, true, ""},
        {"version one below", true, [](Bytes& b, auto&, size_t&) { Put32(b, 16, 2005080901); },
         false, kVersionMessages},
        {"resources of another version", false,
         [](Bytes& b, auto&, size_t&) { Put32(b, 16, 2004010101); }, true, ""},
        {"other tag", true, [](Bytes& b, auto&, size_t&) { b[3] = 'B'; }, false,
         "[Lck][Err]LBDA is wrong.\n"},
        {"resource tag on data", false, [](Bytes& b, auto&, size_t&) { b[3] = 'A'; }, false,
         "[Lck][Err]LBRS is wrong.\n"},
        {"no POF0", true, [](Bytes& b, auto& l, size_t&) { b[l.pof0At + 3] = 'X'; }, false,
         "[Lck][Err]Not found POF0.\n"},
        {"first code byte 0", true, list({0x00, 0x41}), true, ""},
        {"three bytes held", true, [](Bytes&, auto&, size_t& held) { held = 3; }, false,
         "[Lck][Err]LBDA header is cut off.\n"},
        {"header cut off", false, [](Bytes&, auto&, size_t& held) { held = 27; }, false,
         "[Lck][Err]LBRS header is cut off.\n"},
        {"payload beyond the bytes held", true, [](Bytes&, auto&, size_t& held) { --held; }, false,
         "[Lck][Err]LBDA size is outside the chunk.\n"},
        {"size smaller than the header", true, [](Bytes& b, auto&, size_t&) { Put32(b, 4, 8); },
         false, "[Lck][Err]LBDA size is outside the chunk.\n"},
        {"entries beyond the chunk", true,
         [](Bytes& b, auto&, size_t&) { Put32(b, 20, 0x20000000); }, false,
         "[Lck][Err]LBDA entries are outside the chunk.\n"},
        {"POF0 offset beyond the chunk", false,
         [](Bytes& b, auto&, size_t&) { Put32(b, 24, 0xFFFFFFF8); }, false,
         "[Lck][Err]Not found POF0.\n"},
        {"POF0 inside the entries", true,
         [](Bytes& b, auto& l, size_t&) {
             // A real tag is planted among the entries, so comparing the tag is not enough: the
             // reader has to refuse the position itself.
             std::memcpy(b.data() + l.entriesAt, "POF0", 4);
             Put32(b, 24, l.entriesAt);
         },
         false, "[Lck][Err]Not found POF0.\n"},
        {"list beyond the chunk", true,
         [](Bytes& b, auto& l, size_t&) { Put32(b, l.pof0At + 8, 0x7FFFFFF0); }, false,
         "[Lck][Err]POF0 list is outside the chunk.\n"},
        {"list length beyond the chunk", true,
         [](Bytes& b, auto& l, size_t&) { Put32(b, l.listAt, l.listBytes + 4); }, false,
         "[Lck][Err]POF0 list is wrong.\n"},
        {"list names a header word", true, list({0x41}), false, "[Lck][Err]POF0 list is wrong.\n"},
        {"list names a word beyond the chunk", true, list({0xBF, 0xFF}), false,
         "[Lck][Err]POF0 list is wrong.\n"},
        {"list names a word of the POF0 block", true,
         [](Bytes& b, auto& l, size_t&) {
             // A one-byte code has six bits for its distance; a larger value would spill into the
             // width bits and name another word.
             ASSERT_LT(l.pof0At / 4 + 1, 0x40u);
             b[l.listAt + 4] = uint8_t(0x40 | (l.pof0At / 4 + 1));  // the word after "POF0"
             // Ends the list after this one code, so the old codes behind it cannot be the cause
             // of the refusal.
             b[l.listAt + 5] = 0;
         },
         false, "[Lck][Err]POF0 list is wrong.\n"},
        {"listed word points outside", true,
         [](Bytes& b, auto& l, size_t&) { Put32(b, l.recordAt[0] + 4, 0x00FFFFFF); }, false,
         "[Lck][Err]POF0 list is wrong.\n"},
        {"code cut off by the length", true, list({0x48, 0xC0, 0x00}), false,
         "[Lck][Err]POF0 list is wrong.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectChunkLayout layout;
        Bytes chunk = Chunk(c.lbda, {}, &layout);
        ASSERT_FALSE(chunk.empty());
        size_t held = chunk.size();
        if (c.change) c.change(chunk, layout, held);
        // Taken after the change, so the comparison below shows what the reader did and not what
        // the row did.
        const Bytes before = chunk;
        testing::internal::CaptureStderr();
        void* result = Read(c.lbda, chunk.data(), held);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages);
        if (!c.accepted) {
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(chunk, before);
            continue;
        }
        EXPECT_EQ(result, chunk.data());
        EXPECT_EQ(Flags(chunk), LCK_CHUNK_FIXED);
        // Nothing but the flags changes when the list stops at once.
        if (std::string(c.name) == "first code byte 0") {
            // The code 0x41 behind the zero names a header word and is refused in another row;
            // here it must never be reached, and the record offsets stay as in the file.
            Bytes expected = before;
            expected[13] = 1;
            EXPECT_EQ(chunk, expected);
        }
    }
}

// A null chunk is reported by the readers, while the getters answer as for an empty one: count 0,
// no item, not valid.
TEST_F(LckChunkTest, NullChunks) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(LckReadLbda(nullptr, 100), nullptr);
    EXPECT_EQ(LckReadLbrs(nullptr, 100), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Lck][Err]LBDA chunk is NULL.\n[Lck][Err]LBRS chunk is NULL.\n");
    EXPECT_EQ(LckLbdaGetCount(nullptr), 0u);
    EXPECT_EQ(LckLbdaGetItem(nullptr, 0), nullptr);
    EXPECT_EQ(LckLbrsGetEntry(nullptr, 0), nullptr);
    EXPECT_EQ(LckLbdaIsValid(nullptr), 0);
    EXPECT_EQ(LckApplyPof0(nullptr, "", 0, 0), 0);
}

// A second fix-up would move the listed words again and spoil the pointers, so the second read
// must succeed without changing a byte.
TEST_F(LckChunkTest, ReadingTwiceFixesUpOnce) {
    EffectChunkLayout layout;
    Bytes chunk = Chunk(true, {}, &layout);
    ASSERT_EQ(LckReadLbda(chunk.data(), chunk.size()), chunk.data());
    const Bytes once = chunk;
    EXPECT_EQ(LckReadLbda(chunk.data(), chunk.size()), chunk.data());
    EXPECT_EQ(chunk, once);

    // Items, their words and the pointer inside the first record.
    EXPECT_EQ(LckLbdaGetCount(chunk.data()), 3u);
    uint8_t* r0 = static_cast<uint8_t*>(LckLbdaGetItem(chunk.data(), 0));
    EXPECT_EQ(r0, chunk.data() + layout.recordAt[0]);
    EXPECT_EQ(LckLbdaGetItemWord(chunk.data(), 0), 0xAAAA0001u);
    EXPECT_EQ(LckLbdaGetItem(chunk.data(), 1), chunk.data() + layout.recordAt[1]);
    // The link is held as a 32-bit address word, not a plain pointer, and has to be decoded before
    // it can be compared.
    EXPECT_EQ(PlAddrWordGet<uint8_t>(reinterpret_cast<uint32_t*>(r0 + 4)),
              chunk.data() + layout.recordAt[1] + 4);
    EXPECT_EQ(LckLbdaGetItem(chunk.data(), 2), nullptr);  // no item
    EXPECT_EQ(LckLbdaGetItemWord(chunk.data(), 2), 0u);
    // Index 3 is past the count, yet gives the same answers as the absent item 2, so callers need
    // no bounds check of their own.
    EXPECT_EQ(LckLbdaGetItem(chunk.data(), 3), nullptr);
    EXPECT_EQ(LckLbdaGetItemWord(chunk.data(), 3), 0u);
}

// Count and validity come straight from the header, but items depend on offsets that are still
// raw, so they stay null until the reader has run.
TEST_F(LckChunkTest, ItemsAreNullUntilRead) {
    Bytes chunk = Chunk(true);
    EXPECT_EQ(LckLbdaGetCount(chunk.data()), 3u);
    EXPECT_EQ(LckLbdaIsValid(chunk.data()), 1);
    EXPECT_EQ(LckLbdaGetItem(chunk.data(), 0), nullptr);
    EXPECT_EQ(LckLbdaGetItemWord(chunk.data(), 0), 0u);
    EXPECT_EQ(LckLbrsGetCount(chunk.data()), 0u);  // wrong tag
    EXPECT_EQ(LckLbrsIsValid(chunk.data()), 0);
    Put32(chunk, 16, 2005080901);
    EXPECT_EQ(LckLbdaIsValid(chunk.data()), 0);
}

// The offset is spoiled after a successful read, so the getter has to check it on the call. It
// equals the chunk size, the first byte outside, and must not affect item 0.
TEST_F(LckChunkTest, ItemRecordsAreCheckedInsideTheChunk) {
    EffectChunkLayout layout;
    Bytes chunk = Chunk(true, {}, &layout);
    ASSERT_NE(LckReadLbda(chunk.data(), chunk.size()), nullptr);
    // The item header lies directly in front of its record and keeps the record's offset at byte
    // 8.
    const uint32_t item = layout.recordAt[1] - EFFECT_CHUNK_ITEM_HEADER;
    Put32(chunk, item + 8, uint32_t(chunk.size()));  // record offset past the end
    EXPECT_EQ(LckLbdaGetItem(chunk.data(), 1), nullptr);
    EXPECT_EQ(LckLbdaGetItemWord(chunk.data(), 1), 0u);
    EXPECT_NE(LckLbdaGetItem(chunk.data(), 0), nullptr);
}

TEST_F(LckChunkTest, ResourceEntriesAndFlags) {
    EffectChunkOptions options;
    options.flags = 0x0003;
    EffectChunkLayout layout;
    Bytes chunk = Chunk(false, options, &layout);
    ASSERT_NE(LckReadLbrs(chunk.data(), chunk.size()), nullptr);
    // LBRS adds its mark to the flags, 0x0003 | 0x0100 = 0x0103, while the LBDA reader further
    // down replaces the word and loses the 3.
    EXPECT_EQ(Flags(chunk), 0x0103);  // the other bits kept
    EXPECT_EQ(LckLbrsGetCount(chunk.data()), 2u);
    const uint8_t* r1 = static_cast<uint8_t*>(LckLbrsGetEntry(chunk.data(), 1));
    ASSERT_EQ(r1, chunk.data() + layout.recordAt[1]);
    EXPECT_EQ(std::memcmp(r1, "MDL ", 4), 0);
    EXPECT_EQ(PlAddrWordGet<uint8_t>(reinterpret_cast<const uint32_t*>(r1 + 4)),
              chunk.data() + layout.recordAt[0] + 8);
    EXPECT_EQ(LckLbrsGetKey(chunk.data(), 0), 100u);
    EXPECT_EQ(LckLbrsGetKey(chunk.data(), 2), 0u);
    EXPECT_EQ(LckLbrsGetEntry(chunk.data(), 2), nullptr);

    Bytes data = Chunk(true, options);
    ASSERT_NE(LckReadLbda(data.data(), data.size()), nullptr);
    EXPECT_EQ(Flags(data), LCK_CHUNK_FIXED);  // the whole word
}

// Calling the list functions directly leaves the flags alone, so the whole file must return. The
// list lies inside the buffer being changed and must itself stay unchanged for the way back.
TEST_F(LckChunkTest, ApplyThenUnapplyRestoresEveryByte) {
    for (bool lbda : {true, false}) {
        EffectChunkLayout layout;
        Bytes chunk = Chunk(lbda, {}, &layout);
        const Bytes file = chunk;
        const uint8_t* list = chunk.data() + layout.listAt;
        ASSERT_EQ(LckApplyPof0(chunk.data(), list, chunk.size(), layout.listBytes), 1);
        EXPECT_NE(chunk, file);
        ASSERT_EQ(LckUnapplyPof0(chunk.data(), list, chunk.size(), layout.listBytes), 1);
        EXPECT_EQ(chunk, file);

        // After a read, unapplying gives the file back but for the flags.
        ASSERT_NE(Read(lbda, chunk.data(), chunk.size()), nullptr);
        ASSERT_EQ(LckUnapplyPof0(chunk.data(), list, chunk.size(), layout.listBytes), 1);
        // Clears the high byte of the flags, where the read left its mark; unapplying does not
        // take it away.
        chunk[13] = 0;
        EXPECT_EQ(chunk, file);
    }
}

TEST_F(LckChunkTest, WriterRefusesBrokenLinksAndOtherTags) {
    std::vector<EffectChunkRecord> records = Records(true);
    // Record 7 does not exist among the three.
    records[0].links.push_back({8, 7, 0});
    EXPECT_TRUE(WriteEffectChunk("LBDA", records).empty());
    records = Records(true);
    // The first record is three words long, so a link at byte 12 would lie just past its end.
    records[0].links.push_back({12, 1, 0});
    EXPECT_TRUE(WriteEffectChunk("LBDA", records).empty());
    EXPECT_TRUE(WriteEffectChunk("LBXX", Records(true)).empty());
    const Bytes empty = WriteEffectChunk("LBDA", {});
    // 32 bytes of header, 16 of POF0 block header and a list that is nothing but its own length
    // word.
    ASSERT_EQ(empty.size(), 32u + 16 + 4);
    // The reader writes into the chunk, so it gets a copy of the const original.
    Bytes copy = empty;
    EXPECT_EQ(LckReadLbda(copy.data(), copy.size()), copy.data());
    EXPECT_EQ(LckLbdaGetCount(copy.data()), 0u);
    // The size word leaves out the first 16 bytes: 52 - 16 = 36 for the empty chunk.
    EXPECT_EQ(Get32(copy.data() + 4), copy.size() - 16);
}

}  // namespace
