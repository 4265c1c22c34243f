// Checked view of a chunk archive image's lists, shared by the archive's
// relocation, queries and dump.
#pragma once

#include <cstdint>
#include <cstring>

struct PlcaLayout {
    uint8_t* image;
    uint32_t headerSize;  // H
    uint32_t dataSize;    // D
    uint64_t extent;      // H + D: lists, entries and chunks lie below it
    uint32_t listCount;   // L
    uint64_t pairs;       // offset of pair 0 (H + 8)
    uint64_t entries;     // offset of the entry block (after the pairs)
    uint64_t entryCount;  // entries of all lists
    uint64_t chunks;      // offset where the chunks may start (after the entries)
    bool relocated;
};

inline uint32_t PlcaLoad32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline uint16_t PlcaLoad16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The offset from the image start a list or entry word refers to, in either
// form (file offset or self-relative word); 0 for none. Returns false when a
// relocated word points below the image.
bool PlcaWordTarget(const PlcaLayout& l, uint64_t wordOffset, uint64_t* target);

// Offset of list i's entry array (0 when it has none) and its entry count.
uint64_t PlcaListArray(const PlcaLayout& l, uint32_t list, uint32_t* count);

// The offset of the chunk in entry j of list i (0 for an empty slot).
uint64_t PlcaListEntry(const PlcaLayout& l, uint64_t array, uint32_t j);

// Reads the layout of the image at `image` (tag already known to be "PLCA")
// and checks every list, entry and chunk against it. `bytes` 0 trusts H + D.
// Prints an error naming `who` and answers false when anything is outside.
bool PlcaReadLayout(const void* image, uint64_t bytes, PlcaLayout* out, const char* who);
