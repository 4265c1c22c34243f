/*
 * Turns an archive header into a table of 64-bit offsets and proves that the lists, entries and
 * chunks fit inside the image. PlcaReadLayout fills the table step by step, each bound resting on
 * the one before, then hands it to the list and entry checks. The checks and the accessors all
 * read words through PlcaWordTarget, so one code path serves stored and relocated images. The
 * accessors do no checking and need a layout that PlcaReadLayout accepted.
 */
#include "framework/chunk/chunk_archive_layout.h"

#include <cstdint>

#include "framework/chunk/chunk.h"
#include "framework/chunk/chunk_archive.h"
#include "framework/core/debug.h"

namespace {

using ull = unsigned long long;

bool ListOk(const PlcaLayout& l, uint32_t i, const char* who) {
    const uint64_t pair = l.pairs + 8ull * i;
    const uint32_t count = PlcaLoad32(l.image + pair + 4);
    uint64_t array;
    if (!PlcaWordTarget(l, pair, &array)) {
        PlErrorPrintf("%s: list %u: entry array lies outside the image.", who, i);
        return false;
    }
    if (array == 0) {
        if (count == 0) return true;
        PlErrorPrintf("%s: list %u has %u entries but no entry array.", who, i, count);
        return false;
    }
    // The array must be a run of words of the entry block, which relocation
    // converts as a whole.
    const uint64_t end = array + 4ull * count;
    // With the entry block at 40 and the chunks at 52, an array at 44 with 2 entries ends at 52
    // and passes; one at 42 fails the step of 4, and one at 48 with 2 entries ends at 56 and
    // fails. An empty list with a non-zero offset must pass too.
    if (array < l.entries || (array - l.entries) % 4 != 0 || end > l.chunks) {
        PlErrorPrintf("%s: list %u: entry array at %llu (%u entries) is not inside the entry "
                      "block %llu..%llu.",
                      who, i, ull(array), count, ull(l.entries), ull(l.chunks));
        return false;
    }
    return true;
}

// Takes k as an index into the whole entry block, not into one list, so a word that no list's
// array covers is checked as well.
bool EntryOk(const PlcaLayout& l, uint64_t k, const char* who) {
    uint64_t chunk;
    if (!PlcaWordTarget(l, l.entries + 4 * k, &chunk)) {
        PlErrorPrintf("%s: entry %llu lies outside the image.", who, ull(k));
        return false;
    }
    if (chunk == 0) return true;
    // Comparing with the extent first keeps the subtraction from wrapping, and the 16 bytes left
    // make the header read below stay inside the image.
    if (chunk < l.chunks || chunk > l.extent || l.extent - chunk < PL_CHUNK_HEADER_SIZE) {
        PlErrorPrintf("%s: entry %llu: chunk at %llu is outside the chunk area %llu..%llu.", who,
                      ull(k), ull(chunk), ull(l.chunks), ull(l.extent));
        return false;
    }
    const PlChunkHeader h = PlChunkReadHeader(l.image + chunk);
    if (h.headerSize < PL_CHUNK_HEADER_SIZE) {
        PlErrorPrintf("%s: entry %llu: chunk header size %u is below 16.", who, ull(k),
                      h.headerSize);
        return false;
    }
    if (uint64_t(h.headerSize) + h.dataSize > l.extent - chunk) {
        PlErrorPrintf("%s: entry %llu: chunk at %llu runs past the image end %llu.", who, ull(k),
                      ull(chunk), ull(l.extent));
        return false;
    }
    return true;
}

}  // namespace

// A relocated word holds the signed distance from itself: the word at 40 that stored 52 then holds
// 12, and 40 + 12 gives 52 again. A target of exactly 0 is refused along with negative ones,
// because 0 means none. There is no upper limit here, so callers must compare the result with
// their own bounds; on false the target is left unset.
bool PlcaWordTarget(const PlcaLayout& l, uint64_t wordOffset, uint64_t* target) {
    const uint32_t v = PlcaLoad32(l.image + wordOffset);
    if (!l.relocated || v == 0) {
        *target = v;
        return true;
    }
    const int64_t t = int64_t(wordOffset) + int32_t(v);
    if (t <= 0) return false;
    *target = uint64_t(t);
    return true;
}

uint64_t PlcaListArray(const PlcaLayout& l, uint32_t list, uint32_t* count) {
    const uint64_t pair = l.pairs + 8ull * list;
    *count = PlcaLoad32(l.image + pair + 4);
    // Starts at 0 so that a word the helper refuses reads as no array.
    uint64_t array = 0;
    PlcaWordTarget(l, pair, &array);
    return array;
}

uint64_t PlcaListEntry(const PlcaLayout& l, uint64_t array, uint32_t j) {
    uint64_t chunk = 0;
    PlcaWordTarget(l, array + 4ull * j, &chunk);
    return chunk;
}

// Writes the result only after the last check, so a caller's layout is untouched on failure. The
// order of the tests matters: each subtraction below relies on an earlier test to stay
// non-negative.
bool PlcaReadLayout(const void* image, uint64_t bytes, PlcaLayout* out, const char* who) {
    PlcaLayout l = {};
    l.image = static_cast<uint8_t*>(const_cast<void*>(image));
    if (bytes != 0 && bytes < PL_CHUNK_HEADER_SIZE) {
        PlErrorPrintf("%s: image of %llu bytes is shorter than its header.", who, ull(bytes));
        return false;
    }
    const PlChunkHeader h = PlChunkReadHeader(image);
    l.headerSize = h.headerSize;
    l.dataSize = h.dataSize;
    l.extent = uint64_t(h.headerSize) + h.dataSize;
    l.relocated = (h.field0 & PL_CHUNK_ARCHIVE_RELOCATED) != 0;
    if (h.headerSize < PL_CHUNK_HEADER_SIZE) {
        PlErrorPrintf("%s: header size %u is below 16.", who, h.headerSize);
        return false;
    }
    if (bytes != 0 && l.extent > bytes) {
        PlErrorPrintf("%s: header %u + data %u bytes run past the image of %llu bytes.", who,
                      h.headerSize, h.dataSize, ull(bytes));
        return false;
    }
    // Self-relative words are signed 32-bit distances, so two places in a larger image could be
    // too far apart for one.
    if (l.extent > uint64_t(INT32_MAX)) {
        PlErrorPrintf("%s: image of %llu bytes is beyond the reach of address words.", who,
                      ull(l.extent));
        return false;
    }
    l.pairs = uint64_t(h.headerSize) + 8;
    if (l.pairs > l.extent) {
        PlErrorPrintf("%s: no room for the list count in %llu bytes.", who, ull(l.extent));
        return false;
    }
    l.listCount = PlcaLoad32(l.image + h.headerSize);
    // Dividing the room left, rather than multiplying the count, compares whole pairs only: 20
    // bytes after the count hold 2 pairs.
    if (uint64_t(l.listCount) > (l.extent - l.pairs) / 8) {
        PlErrorPrintf("%s: %u lists do not fit in the image.", who, l.listCount);
        return false;
    }
    l.entries = l.pairs + 8ull * l.listCount;
    for (uint32_t i = 0; i < l.listCount; ++i) {
        l.entryCount += PlcaLoad32(l.image + l.pairs + 8ull * i + 4);
    }
    if (l.entryCount > (l.extent - l.entries) / 4) {
        PlErrorPrintf("%s: %llu entries do not fit in the image.", who, ull(l.entryCount));
        return false;
    }
    // With H = 16, 2 lists and 3 entries in all, the pairs start at 24, the entries at 40 and the
    // chunks at 52. Both loops below need this bound.
    l.chunks = l.entries + 4 * l.entryCount;
    for (uint32_t i = 0; i < l.listCount; ++i) {
        if (!ListOk(l, i, who)) return false;
    }
    for (uint64_t k = 0; k < l.entryCount; ++k) {
        if (!EntryOk(l, k, who)) return false;
    }
    *out = l;
    return true;
}
