/*
 * Splits a little-endian package image into slots and their entries, checking offsets against the
 * end of the body before reading there. The result borrows the image: slots, entries and extra
 * values keep pointers into data, so those bytes must outlive the package. Slots are found by
 * walking, since the computed length of one record gives the start of the next. Lookups afterwards
 * are linear scans.
 */
#include "platform/sound_formats/se_package.h"

#include <cstring>

#include "framework/core/debug.h"

namespace {

uint16_t Load16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Load32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// All bits set stands for no slot number; real numbers stay below kSePackageMaxSlots.
bool RefusePackage(const char* why, uint32_t slot = ~0u) {
    if (slot == ~0u) {
        PlErrorPrintf("[Ar] SE package: %s", why);
    } else {
        PlErrorPrintf("[Ar] SE package: slot %u: %s", slot, why);
    }
    return false;
}

}  // namespace

// The pointers refer into entries and hold only as long as that vector is left unchanged.
std::vector<const SePackageEntry*> SePackageSlot::EntriesOfGroup(uint8_t group) const {
    std::vector<const SePackageEntry*> found;
    for (const SePackageEntry& e : entries) {
        if (e.Group() == group) found.push_back(&e);
    }
    return found;
}

uint32_t SePackageSlot::ExtraValue(uint32_t index) const {
    return index < extraCount ? Load32(extraValues + size_t(index) * 4) : 0;
}

const SePackageSlot* SePackage::FindSlot(uint16_t id) const {
    for (const SePackageSlot& s : slots) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

bool SePackageRead(const uint8_t* data, size_t length, SePackage* package) {
    *package = SePackage{};
    if (data == nullptr || length < kSePackageHeaderSize || std::memcmp(data, "ASPK", 4) != 0)
        return RefusePackage("not a package");
    const uint32_t bodySize = Load32(data + 4);
    const uint32_t headerSize = Load32(data + 8);
    const uint32_t slotCount = Load32(data + 36);
    if (headerSize < kSePackageHeaderSize) return RefusePackage("header cut short");
    // Summed in 64 bits, as two large 32-bit sizes could wrap to a small total.
    if (uint64_t(headerSize) + bodySize > length) return RefusePackage("longer than its data");
    if (slotCount == 0) return RefusePackage("no slots");
    if (slotCount > kSePackageMaxSlots) return RefusePackage("more than 128 slots");
    package->image = data;
    package->bodySize = bodySize;
    package->headerSize = headerSize;
    std::memcpy(package->name, data + 20, 16);

    const uint64_t end = uint64_t(headerSize) + bodySize;
    uint64_t at = headerSize;
    package->slots.reserve(slotCount);
    for (uint32_t i = 0; i < slotCount; ++i) {
        if (at + 16 > end) return RefusePackage("slot record outside the body", i);
        const uint8_t* r = data + at;
        SePackageSlot slot;
        slot.record = r;
        slot.id = Load16(r);
        slot.bankKey = Load32(r + 4);
        slot.word8 = Load32(r + 8);
        // The count is the upper half of word8: bytes 05 00 03 00 at offset 8 give word8 =
        // 0x00030005 and n = 3.
        const uint32_t n = Load16(r + 10);
        slot.extraOffset = Load32(r + 12);
        uint64_t bytes = 16 + uint64_t(n) * kSePackageEntrySize;
        if (at + bytes > end) return RefusePackage("entries outside the body", i);
        slot.entries.resize(n);
        for (uint32_t k = 0; k < n; ++k) {
            const uint8_t* e = r + 16 + size_t(k) * kSePackageEntrySize;
            slot.entries[k].record = e;
            slot.entries[k].key = Load16(e);
            slot.entries[k].word = Load32(e + 4);
            slot.entries[k].word6 = Load16(e + 6);
        }
        // The offset counts from the start of the slot record, and 0 means no table.
        if (slot.extraOffset != 0) {
            const uint64_t table = at + slot.extraOffset;
            if (table + 4 > end) return RefusePackage("extra table outside the body", i);
            slot.extraCount = Load32(data + table);
            // In 32 bits a count of 0x40000000 times 4 would wrap to 0 and pass this test.
            if (table + 4 + uint64_t(slot.extraCount) * 4 > end)
                return RefusePackage("extra table outside the body", i);
            slot.extraValues = data + table + 4;
            // The table's size is added to that of the entries to reach the next slot: 3 entries
            // and 2 values make 16 + 3 * kSePackageEntrySize + 12 bytes.
            bytes += 4 + uint64_t(slot.extraCount) * 4;
            if (at + bytes > end) return RefusePackage("slot record outside the body", i);
        }
        slot.recordBytes = uint32_t(bytes);
        at += bytes;
        package->slots.push_back(std::move(slot));
    }
    return true;
}
