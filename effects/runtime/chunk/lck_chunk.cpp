/*
 * Checks a chunk once, turns its listed offsets into address words in place, and then answers
 * lookups by entry index. Read does this for both tags, with a Kind giving what differs, and sets
 * the fixed flag as its last act. ChunkEntry demands that flag, so items and records come only
 * from a chunk marked as fixed up. The lookups get no byte count: they measure against the size in
 * the header, which Read has compared with the buffer. Counts and validity tests need no flag.
 */
#include "effects/runtime/chunk/lck_chunk.h"

#include <algorithm>
#include <cstring>

#include "effects/base/util/lck_output.h"
#include "framework/chunk/offset_list.h"
#include "framework/core/address_word.h"
#include "framework/core/object.h"

namespace {

// What differs between the two chunk forms, so that one set of functions serves both.
struct Kind {
    uint32_t tag;
    const char* name;
    uint32_t entriesAt;
    bool checksVersion;
    bool setsWholeFlags;  // "LBDA" sets the flags word, "LBRS" only its bit
};

constexpr Kind kLbda = {PlMakeTag("LBDA"), "LBDA", LCK_LBDA_ENTRIES, true, true};
constexpr Kind kLbrs = {PlMakeTag("LBRS"), "LBRS", LCK_LBRS_ENTRIES, false, false};
// Reaches up to and including the word at +8, the last one read from the block's header.
constexpr uint32_t kPof0Header = 12;

// Copies the bytes out, so the position needs no alignment. The caller must have made sure that
// four bytes are there.
uint32_t Word(const uint8_t* p, uint64_t at) {
    uint32_t v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

uint16_t Flags(const uint8_t* c) {
    uint16_t v;
    std::memcpy(&v, c + 12, sizeof v);
    return v;
}

void SetFlags(uint8_t* c, uint16_t v) { std::memcpy(c + 12, &v, sizeof v); }

// The chunk's size as its header gives it.
uint64_t DeclaredSize(const uint8_t* c) { return uint64_t(Word(c, 4)) + Word(c, 8); }

// Worked out in 64 bits, so a huge count cannot wrap round to a small end. Three "LBDA" entries
// end at 32 + 3 * 8 = 56.
uint64_t EntriesEnd(const Kind& k, const uint8_t* c) {
    return k.entriesAt + uint64_t(Word(c, 20)) * LCK_CHUNK_ENTRY_BYTES;
}

void* Read(const Kind& k, void* chunk, size_t bytes) {
    if (chunk == nullptr) {
        LckWarn("[Lck][Err]%s chunk is NULL.\n", k.name);
        return nullptr;
    }
    uint8_t* c = static_cast<uint8_t*>(chunk);
    if (bytes < 4) {
        LckWarn("[Lck][Err]%s header is cut off.\n", k.name);
        return nullptr;
    }
    // Tested before the full header length, so a short buffer of another kind is reported as a
    // wrong tag and not as a cut-off header.
    if (Word(c, 0) != k.tag) {
        LckWarn("[Lck][Err]%s is wrong.\n", k.name);
        return nullptr;
    }
    if (bytes < k.entriesAt) {
        LckWarn("[Lck][Err]%s header is cut off.\n", k.name);
        return nullptr;
    }
    const uint64_t size = DeclaredSize(c);
    // The buffer may be longer than the chunk, but not shorter. From here on size is the limit,
    // not bytes.
    if (size < k.entriesAt || size > bytes) {
        LckWarn("[Lck][Err]%s size is outside the chunk.\n", k.name);
        return nullptr;
    }
    // A second fix-up would take finished address words for offsets. A flagged chunk therefore
    // returns before the version, entry and list checks, and the lookups test their bounds again.
    if ((Flags(c) & LCK_CHUNK_FIXED) != 0) return chunk;

    const uint32_t version = Word(c, 16);
    if (k.checksVersion && version != LCK_CHUNK_VERSION) {
        LckWarn("[Lck][Err]%s(Lumbrix Native Data) Version is incorrect.\n", k.name);
        // The last two decimal digits are the revision: 2005080902 prints as version 20050809, R2.
        LckWarn("[Lck][Err] -> Dravel : Ver%8d R%d.\n", int(LCK_CHUNK_VERSION / 100),
                int(LCK_CHUNK_VERSION % 100));
        LckWarn("[Lck][Err] -> %s    : Ver%8d R%d.\n", k.name, int(version / 100),
                int(version % 100));
        return nullptr;
    }
    const uint64_t entriesEnd = EntriesEnd(k, c);
    if (entriesEnd > size) {
        LckWarn("[Lck][Err]%s entries are outside the chunk.\n", k.name);
        return nullptr;
    }
    const uint64_t pof0 = Word(c, 24);
    // The block may not begin inside the entries, and its 12 header bytes must fit before the word
    // at +8 is read.
    if (pof0 < entriesEnd || pof0 + kPof0Header > size || std::memcmp(c + pof0, "POF0", 4) != 0) {
        LckWarn("[Lck][Err]Not found POF0.\n");
        return nullptr;
    }
    // The list offset counts from the block, not from the chunk: a block at 200 with the word 16
    // has its list at 216.
    const uint64_t listAt = pof0 + Word(c, pof0 + 8);
    if (listAt < pof0 + kPof0Header || listAt + 4 > size) {
        LckWarn("[Lck][Err]POF0 list is outside the chunk.\n");
        return nullptr;
    }
    const void* list = c + listAt;
    const size_t listBytes = size_t(size - listAt);
    // Only words between the header and the "POF0" block may be fixed up.
    const bool wordsInside = PlOffsetListDecode(list, listBytes, "LckReadChunk", [&](uint64_t at) {
        // With "LBDA" entries at 32 and the block at 200, words at 32 to 196 pass. The header's
        // own size, count and block offset thus stay plain numbers.
        return at >= k.entriesAt && at + 4 <= pof0;
    });
    // The range result is tested first, so one word outside keeps the fix-up from starting at all.
    if (!wordsInside || LckApplyPof0(c, list, size_t(size), listBytes) != 1) {
        LckWarn("[Lck][Err]POF0 list is wrong.\n");
        return nullptr;
    }
    // Set only after the fix-up succeeded, since the flag makes later reads skip it. Flags of
    // 0x001 become 0x100 for "LBDA" and 0x101 for "LBRS".
    SetFlags(c, k.setsWholeFlags ? LCK_CHUNK_FIXED : uint16_t(Flags(c) | LCK_CHUNK_FIXED));
    return chunk;
}

// Reads the tag without a length check, so the caller must pass null or at least a readable
// header.
const uint8_t* Header(const Kind& k, const void* chunk) {
    if (chunk == nullptr) return nullptr;
    const uint8_t* c = static_cast<const uint8_t*>(chunk);
    return Word(c, 0) == k.tag ? c : nullptr;
}

// Entry i of a fixed-up chunk, inside the chunk; null otherwise.
const uint8_t* ChunkEntry(const Kind& k, const void* chunk, uint32_t i) {
    const uint8_t* c = Header(k, chunk);
    if (c == nullptr || (Flags(c) & LCK_CHUNK_FIXED) == 0 || i >= Word(c, 20)) return nullptr;
    const uint64_t at = k.entriesAt + uint64_t(i) * LCK_CHUNK_ENTRY_BYTES;
    // The count alone is not enough, because a chunk that arrived already flagged never had its
    // entries compared with its size.
    if (at + LCK_CHUNK_ENTRY_BYTES > DeclaredSize(c)) return nullptr;
    return c + at;
}

uint32_t CountInside(const Kind& k, const void* chunk) {
    const uint8_t* c = Header(k, chunk);
    if (c == nullptr) return 0;
    const uint64_t size = DeclaredSize(c);
    // The comparison keeps the unsigned subtraction from wrapping. An "LBRS" chunk of 50 bytes has
    // room for (50 - 28) / 8 = 2 entries; the 6 bytes left over count for nothing.
    const uint64_t room = size > k.entriesAt ? (size - k.entriesAt) / LCK_CHUNK_ENTRY_BYTES : 0;
    return uint32_t(std::min<uint64_t>(Word(c, 20), room));
}

// What the address word at `word` refers to, when `need` bytes from there lie
// inside the chunk; null otherwise.
const uint8_t* Target(const void* chunk, const uint8_t* word, uint64_t need) {
    const uint8_t* c = static_cast<const uint8_t*>(chunk);
    const uint8_t* t = PlAddrWordGet<const uint8_t>(reinterpret_cast<const uint32_t*>(word));
    const uintptr_t base = reinterpret_cast<uintptr_t>(c), to = reinterpret_cast<uintptr_t>(t);
    // An address below the chunk would wrap to a huge distance in the subtraction, so it is
    // refused first.
    if (t == nullptr || to < base) return nullptr;
    const uint64_t at = to - base;
    return at + need <= DeclaredSize(c) ? t : nullptr;
}

// The item of "LBDA" entry i and its record, both inside the chunk.
const uint8_t* LbdaRecord(const void* chunk, uint32_t i, const uint8_t** entryOut) {
    const uint8_t* entry = ChunkEntry(kLbda, chunk, i);
    if (entry == nullptr) return nullptr;
    const uint8_t* item = Target(chunk, entry, 12);
    if (item == nullptr) return nullptr;
    const uint8_t* c = static_cast<const uint8_t*>(chunk);
    const uint64_t record = uint64_t(item - c) + Word(item, 8);
    if (record + 4 > DeclaredSize(c)) return nullptr;
    *entryOut = entry;
    return c + record;
}

// Ignores the fixed flag and the sizes, so 1 does not mean that the lookups will find anything.
int IsValid(const Kind& k, const void* chunk) {
    const uint8_t* c = Header(k, chunk);
    return c != nullptr && Word(c, 16) == LCK_CHUNK_VERSION ? 1 : 0;
}

}  // namespace

void* LckReadLbda(void* chunk, size_t bytes) { return Read(kLbda, chunk, bytes); }

void* LckReadLbrs(void* chunk, size_t bytes) { return Read(kLbrs, chunk, bytes); }

int LckApplyPof0(void* block, const void* list, size_t blockBytes, size_t listBytes) {
    return PlApplyOffsetList(block, list, blockBytes, listBytes);
}

int LckUnapplyPof0(void* block, const void* list, size_t blockBytes, size_t listBytes) {
    return PlUnapplyOffsetList(block, list, blockBytes, listBytes);
}

// The header's number as it stands, which may exceed the entries that fit.
uint32_t LckLbdaGetCount(const void* chunk) {
    const uint8_t* c = Header(kLbda, chunk);
    return c != nullptr ? Word(c, 20) : 0;
}

uint32_t LckLbrsGetCount(const void* chunk) {
    const uint8_t* c = Header(kLbrs, chunk);
    return c != nullptr ? Word(c, 20) : 0;
}

uint32_t LckLbdaGetCountInside(const void* chunk) { return CountInside(kLbda, chunk); }

uint32_t LckLbrsGetCountInside(const void* chunk) { return CountInside(kLbrs, chunk); }

void* LckLbdaGetItem(void* chunk, uint32_t i) {
    const uint8_t* entry = nullptr;
    return const_cast<uint8_t*>(LbdaRecord(chunk, i, &entry));
}

// The word is given only when the entry's record can be reached too. A result of 0 may also be the
// stored value.
uint32_t LckLbdaGetItemWord(const void* chunk, uint32_t i) {
    const uint8_t* entry = nullptr;
    return LbdaRecord(chunk, i, &entry) != nullptr ? Word(entry, 4) : 0;
}

void* LckLbrsGetEntry(void* chunk, uint32_t i) {
    const uint8_t* entry = ChunkEntry(kLbrs, chunk, i);
    return entry != nullptr ? const_cast<uint8_t*>(Target(chunk, entry, 4)) : nullptr;
}

// Unlike the "LBDA" item word, the key does not depend on where the entry's first word leads.
uint32_t LckLbrsGetKey(const void* chunk, uint32_t i) {
    const uint8_t* entry = ChunkEntry(kLbrs, chunk, i);
    return entry != nullptr ? Word(entry, 4) : 0;
}

int LckLbdaIsValid(const void* chunk) { return IsValid(kLbda, chunk); }

int LckLbrsIsValid(const void* chunk) { return IsValid(kLbrs, chunk); }
