// Chunk archive images ("PLCA"): numbered lists of chunks in one block that
// stores every internal reference as an offset from its own start.
//
// Layout (little-endian): a 16-byte chunk header (tag "PLCA", data size D,
// header size H = 16 + header data, flags with 0x100 while relocated, 0),
// header data, then at H the list count L and a 0 word, L pairs {offset of
// the list's entry array, entry count}, the entry arrays of all lists in
// order (one chunk offset per entry, 0 for an empty slot), the chunks, and
// the "EOFC" end chunk at H + D.
//
// Relocation turns every non-zero array offset and chunk offset into a
// self-relative address word (framework/core/address_word.h); un-relocation
// restores the stored form byte for byte. Both check every list, entry and
// chunk against the image before changing a word, so a bad image is refused
// whole with a message and nothing outside it is ever touched.
#pragma once

#include <cstdint>

#include "framework/chunk/chunk.h"
#include "framework/chunk/chunk_utility.h"

constexpr uint32_t PL_CHUNK_ARCHIVE_TAG = PlChunkTag("PLCA");
constexpr uint16_t PL_CHUNK_ARCHIVE_RELOCATED = 0x100;

class PlChunkArchive {
public:
    // `bytes` is what the caller holds at the image (a file's size), or 0 to
    // take the image's own extent H + D on trust (an image already checked,
    // a nested archive inside a checked one).

    // 0 for a null image, a tag other than "PLCA" or a malformed image; 1
    // otherwise. An image already relocated is left alone. With a utility,
    // the Initializer of every listed chunk runs after the addresses are set.
    static int Relocate(void* image, PlChunkUtility* utility, uint64_t bytes = 0);
    // 0 for a null image, a wrong tag or a malformed image, else 1; does
    // nothing unless relocated. With a utility, ClrAdrInfo runs first on
    // every listed chunk.
    static int Unrelocate(void* image, PlChunkUtility* utility, uint64_t bytes = 0);
    // Checks a stored image read from outside (flag clear, everything inside
    // `bytes`): 1, or 0 with a message.
    static int Check(const void* image, uint64_t bytes);

    static uint32_t GetListCount(const void* image);
    // 0 for a list at or above the count.
    static uint32_t GetListLength(const void* image, uint32_t list);
    // Entries of all lists.
    static uint32_t GetEntryCount(const void* image);
    // The chunk of a relocated image; null for an empty slot, an index out of
    // range or an image that is not relocated.
    static void* GetEntry(const void* image, uint32_t list, uint32_t index);

    // Prints the lists and sizes to standard output; 0 for a null or
    // malformed image, else 1.
    static int Dump(const void* image, uint64_t bytes = 0);
};

// The archive's chunk type: Initializer relocates (nested archives included),
// Releaser runs the Releaser of every listed chunk, ClrAdrInfo un-relocates.
const PlChunkHandler* PlChunkArchiveGetHandler();
