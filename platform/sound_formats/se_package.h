// SE package ("ASPK", little-endian): a header, then slot records, each with
// its 16-byte entries and an optional extra table. Read with the package's
// length: everything must lie inside header size plus body size bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t kSePackageHeaderSize = 40;
constexpr uint32_t kSePackageMaxSlots = 128;
constexpr uint32_t kSePackageEntrySize = 16;
constexpr uint32_t kSePackageGroups = 32;

struct SePackageEntry {
    const uint8_t* record = nullptr;  // the 16 bytes in the image
    uint16_t key = 0;
    uint32_t word = 0;  // at offset 4; its high byte is the priority
    uint16_t word6 = 0;

    uint8_t Group() const { return uint8_t(key & 0x1F); }
    uint8_t Priority() const { return uint8_t(word >> 24); }
};

struct SePackageSlot {
    const uint8_t* record = nullptr;
    uint16_t id = 0;
    uint32_t bankKey = 0;
    uint32_t word8 = 0;
    uint32_t extraOffset = 0;  // 0: no extra table
    std::vector<SePackageEntry> entries;
    uint32_t extraCount = 0;
    const uint8_t* extraValues = nullptr;  // extraCount little-endian u32
    uint32_t recordBytes = 0;

    // Entries of one group (key & 0x1f) in entry order.
    std::vector<const SePackageEntry*> EntriesOfGroup(uint8_t group) const;
    uint32_t ExtraValue(uint32_t index) const;
};

struct SePackage {
    const uint8_t* image = nullptr;
    uint32_t bodySize = 0;
    uint32_t headerSize = 0;
    char name[17] = {};
    std::vector<SePackageSlot> slots;

    uint32_t TotalSize() const { return headerSize + bodySize; }
    // The slot with the id, or null.
    const SePackageSlot* FindSlot(uint16_t id) const;
};

// Reads a package of `length` bytes. False with a message when it is not a
// package, claims more bytes than given, has no slot or more than 128, or a
// slot record, entry or extra table leaves the body.
bool SePackageRead(const uint8_t* data, size_t length, SePackage* package);
