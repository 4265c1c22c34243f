/*
 * Converts the stored offsets of an archive image to address words in place and back, and runs a
 * utility's handlers over the listed chunks. The public calls and the handlers for nested archives
 * share RelocateImpl and UnrelocateImpl, so each nested level goes through the same steps. The
 * relocated flag in the image's header tells which form the words are in: it makes a repeated call
 * do nothing and GetEntry answer null before relocation. List counts and lengths are not
 * converted, so they read the same in both forms.
 */
#include "framework/chunk/chunk_archive.h"

#include "framework/chunk/chunk_archive_layout.h"
#include "framework/core/address_word.h"
#include "framework/core/debug.h"

namespace {

// Nested archives relocate through the chunk handler; each level lies inside
// its parent, and this bound keeps a crafted image from exhausting the stack.
constexpr int kMaxNesting = 32;
// Depth of handler calls on the current thread, shared by initialize, clear and release; each one
// that raises it lowers it again before returning.
thread_local int g_nesting = 0;

bool IsArchive(const void* image) {
    return image != nullptr && PlChunkGetTag(image) == PL_CHUNK_ARCHIVE_TAG;
}

uint16_t Flags(const void* image) { return PlChunkReadHeader(image).field0; }

void SetFlags(void* image, uint16_t flags) {
    // Offset 12 is field0 of the chunk header, after the tag and two 32-bit sizes.
    std::memcpy(static_cast<uint8_t*>(image) + 12, &flags, sizeof flags);
}

uint32_t* Word(const PlcaLayout& l, uint64_t offset) {
    return reinterpret_cast<uint32_t*>(l.image + offset);
}

// Runs a handler of the utility over every listed chunk, lists and entries
// in order.
template <class Run>
void ForEachListed(const PlcaLayout& l, Run run) {
    // Entries of 0 name no chunk and are skipped.
    for (uint32_t i = 0; i < l.listCount; ++i) {
        uint32_t count = 0;
        const uint64_t array = PlcaListArray(l, i, &count);
        for (uint32_t j = 0; j < count; ++j) {
            const uint64_t chunk = PlcaListEntry(l, array, j);
            if (chunk != 0) run(l.image + chunk);
        }
    }
}

// An image too short for its header is no archive.
bool TooShort(uint64_t bytes) { return bytes != 0 && bytes < PL_CHUNK_HEADER_SIZE; }

int RelocateImpl(void* image, PlChunkUtility* utility, uint64_t bytes, uintptr_t a, uintptr_t b) {
    if (TooShort(bytes) || !IsArchive(image)) return 0;
    // Answers success without running the handlers again, so listed chunks are not initialised
    // twice.
    if (Flags(image) & PL_CHUNK_ARCHIVE_RELOCATED) return 1;
    PlcaLayout l;
    if (!PlcaReadLayout(image, bytes, &l, "PlChunkArchive::Relocate")) return 0;
    uint8_t* end = l.image + l.extent;
    // List words, then entry words; a refused word puts back those before it.
    const uint64_t words = uint64_t(l.listCount) + l.entryCount;
    // Numbers all words in one sequence. With 2 lists, n = 0 and 1 are the words at pairs and
    // pairs + 8, and n = 2 and 3 are those at entries and entries + 4.
    const auto word = [&](uint64_t n) {
        return n < l.listCount ? Word(l, l.pairs + 8ull * n) : Word(l, l.entries + 4 * (n - l.listCount));
    };
    for (uint64_t n = 0; n < words; ++n) {
        // On a refusal at n = 3 the inner loop restores words 2, 1 and 0, so the image is back in
        // stored form with its flag still clear.
        if (PlAddrWordRelocate(word(n), l.image, l.image, end)) continue;
        while (n-- > 0) PlAddrWordUnrelocate(word(n), l.image);
        return 0;
    }
    // The layout was read while the words were still offsets, so its state has to be updated
    // before the lists are walked.
    l.relocated = true;
    if (utility != nullptr) {
        ForEachListed(l, [&](void* chunk) { utility->InitializeChunk(chunk, a, b); });
    }
    // Set only after the handlers have run; during them GetEntry on this image still answers null.
    SetFlags(image, Flags(image) | PL_CHUNK_ARCHIVE_RELOCATED);
    return 1;
}

int UnrelocateImpl(void* image, PlChunkUtility* utility, uint64_t bytes, uintptr_t a,
                   uintptr_t b) {
    if (TooShort(bytes) || !IsArchive(image)) return 0;
    if (!(Flags(image) & PL_CHUNK_ARCHIVE_RELOCATED)) return 1;
    PlcaLayout l;
    if (!PlcaReadLayout(image, bytes, &l, "PlChunkArchive::Unrelocate")) return 0;
    // Handlers run while the words still lead to the chunks, before the loops below turn them back
    // into offsets.
    if (utility != nullptr) {
        ForEachListed(l, [&](void* chunk) { utility->ClearChunk(chunk, a, b); });
    }
    for (uint64_t k = 0; k < l.entryCount; ++k) {
        if (!PlAddrWordUnrelocate(Word(l, l.entries + 4 * k), l.image)) return 0;
    }
    for (uint32_t i = 0; i < l.listCount; ++i) {
        if (!PlAddrWordUnrelocate(Word(l, l.pairs + 8ull * i), l.image)) return 0;
    }
    SetFlags(image, Flags(image) & ~PL_CHUNK_ARCHIVE_RELOCATED);
    return 1;
}

// Handlers of the "PLCA" chunk type: a nested archive's extent is its chunk.
void HandlerInitialize(void* chunk, PlChunkUtility* utility, uintptr_t a, uintptr_t b) {
    // Depths 0 to 31 pass. An archive relocated by a direct call is not counted itself, so 32
    // levels can nest below it.
    if (g_nesting >= kMaxNesting) {
        PlErrorPrintf("PlChunkArchive: archives nested deeper than %d levels are not relocated.",
                      kMaxNesting);
        return;
    }
    ++g_nesting;
    // The result is dropped: a nested archive that is refused does not make its parent's
    // relocation fail.
    RelocateImpl(chunk, utility, PlChunkSize(chunk), a, b);
    --g_nesting;
}

void HandlerClear(void* chunk, PlChunkUtility* utility, uintptr_t a, uintptr_t b) {
    if (g_nesting >= kMaxNesting) return;
    ++g_nesting;
    UnrelocateImpl(chunk, utility, PlChunkSize(chunk), a, b);
    --g_nesting;
}

// Passes the release on to the listed chunks of a relocated archive; the archive's own words and
// flag stay as they are.
void HandlerRelease(void* chunk, PlChunkUtility* utility, uintptr_t a, uintptr_t b) {
    if (utility == nullptr || !IsArchive(chunk)) return;
    if (!(Flags(chunk) & PL_CHUNK_ARCHIVE_RELOCATED)) return;
    PlcaLayout l;
    if (!PlcaReadLayout(chunk, PlChunkSize(chunk), &l, "PlChunkArchive release")) return;
    if (g_nesting >= kMaxNesting) return;
    ++g_nesting;
    ForEachListed(l, [&](void* entry) { utility->ReleaseChunk(entry, a, b); });
    --g_nesting;
}

const PlChunkHandler kHandler = {PL_CHUNK_ARCHIVE_TAG, HandlerInitialize, HandlerRelease,
                                 HandlerClear, {0, 0}};

uint32_t ListCountOf(const void* image) {
    const uint32_t h = PlChunkReadHeader(image).headerSize;
    // The list count is the first word after the header, whose size comes from the image and may
    // exceed 16.
    return PlcaLoad32(static_cast<const uint8_t*>(image) + h);
}

const uint8_t* PairOf(const void* image, uint32_t list) {
    const uint32_t h = PlChunkReadHeader(image).headerSize;
    // Each pair takes 8 bytes, the array word and then the length. With a 16-byte header the count
    // is at 16, pair 0 at 24 and pair 1 at 32.
    return static_cast<const uint8_t*>(image) + h + 8 + 8ull * list;
}

}  // namespace

int PlChunkArchive::Relocate(void* image, PlChunkUtility* utility, uint64_t bytes) {
    // A direct call gives the handlers 0 for both extra arguments; nested calls pass on the ones
    // they received.
    return RelocateImpl(image, utility, bytes, 0, 0);
}

int PlChunkArchive::Unrelocate(void* image, PlChunkUtility* utility, uint64_t bytes) {
    return UnrelocateImpl(image, utility, bytes, 0, 0);
}

int PlChunkArchive::Check(const void* image, uint64_t bytes) {
    if (image == nullptr || bytes < PL_CHUNK_HEADER_SIZE) {
        PlErrorPrintf("PlChunkArchive::Check: no image.");
        return 0;
    }
    if (!IsArchive(image)) {
        PlErrorPrintf("PlChunkArchive::Check: tag %08x is not PLCA.", PlChunkGetTag(image));
        return 0;
    }
    // Check accepts only the stored form, so it has to run before Relocate.
    if (Flags(image) & PL_CHUNK_ARCHIVE_RELOCATED) {
        PlErrorPrintf("PlChunkArchive::Check: a stored image carries the relocated flag.");
        return 0;
    }
    PlcaLayout l;
    return PlcaReadLayout(image, bytes, &l, "PlChunkArchive::Check") ? 1 : 0;
}

uint32_t PlChunkArchive::GetListCount(const void* image) {
    return IsArchive(image) ? ListCountOf(image) : 0;
}

uint32_t PlChunkArchive::GetListLength(const void* image, uint32_t list) {
    // The count is read from the image without a length test, so an image from outside needs Check
    // or Relocate first.
    if (!IsArchive(image) || list >= ListCountOf(image)) return 0;
    return PlcaLoad32(PairOf(image, list) + 4);
}

uint32_t PlChunkArchive::GetEntryCount(const void* image) {
    if (!IsArchive(image)) return 0;
    uint32_t total = 0;
    const uint32_t lists = ListCountOf(image);
    // Sums list lengths, so entries of 0 are counted although GetEntry has no chunk for them.
    for (uint32_t i = 0; i < lists; ++i) total += PlcaLoad32(PairOf(image, i) + 4);
    return total;
}

void* PlChunkArchive::GetEntry(const void* image, uint32_t list, uint32_t index) {
    // Before relocation the words are offsets, which must not be followed as addresses.
    if (!IsArchive(image) || !(Flags(image) & PL_CHUNK_ARCHIVE_RELOCATED)) return nullptr;
    if (list >= ListCountOf(image)) return nullptr;
    const uint8_t* pair = PairOf(image, list);
    if (index >= PlcaLoad32(pair + 4)) return nullptr;
    const uint32_t* array = PlAddrWordGet<const uint32_t>(reinterpret_cast<const uint32_t*>(pair));
    if (array == nullptr) return nullptr;
    // The second of two hops: the pair's word led to the list's array, and the array's element
    // leads to the chunk.
    return PlAddrWordTarget(array + index);
}

const PlChunkHandler* PlChunkArchiveGetHandler() { return &kHandler; }
