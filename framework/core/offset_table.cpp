// Applying relocation tables of named words.
#include "framework/core/offset_table.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/core/address_word.h"
#include "framework/core/debug.h"

namespace {

uint32_t Load(const uint8_t* at) {
    uint32_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

bool Fail(const char* who, const char* what) {
    PlErrorPrintf("%s: %s; the data is refused", who, what);
    return false;
}

// The named word offsets, or false (printed) when the table is unsound.
bool ReadTable(const uint8_t* base, uint32_t size, uint32_t table, const char* who,
               std::vector<uint32_t>* offsets) {
    if (uint64_t(table) + 4 > size) return Fail(who, "relocation table outside the data");
    const uint32_t count = Load(base + table);
    if (uint64_t(table) + 4 + uint64_t(count) * 4 > size)
        return Fail(who, "relocation table runs past the data");
    offsets->resize(count);
    for (uint32_t n = 0; n < count; ++n) {
        const uint32_t at = Load(base + table + 4 + 4 * uint64_t(n));
        if (uint64_t(at) + 4 > size) return Fail(who, "relocated word outside the data");
        const uint32_t value = Load(base + at);
        if (value > size) return Fail(who, "relocated word refers outside the data");
        // A word cannot refer to itself: its address word would read as null.
        if (value == at) return Fail(who, "relocated word refers to itself");
        (*offsets)[n] = at;
    }
    std::vector<uint32_t> sorted = *offsets;
    std::sort(sorted.begin(), sorted.end());
    for (size_t n = 1; n < sorted.size(); ++n) {
        if (sorted[n] - sorted[n - 1] < 4) return Fail(who, "relocated words overlap");
    }
    return true;
}

}  // namespace

bool PlOffsetTableCheck(const void* block, uint32_t size, uint32_t tableOffset, const char* who,
                        std::vector<uint32_t>* offsets) {
    std::vector<uint32_t> own;
    return ReadTable(static_cast<const uint8_t*>(block), size, tableOffset, who,
                     offsets != nullptr ? offsets : &own);
}

namespace {

// Relocates the named words; when one is refused, those already relocated
// are put back. True when all were relocated.
bool RelocateAll(uint8_t* base, uint32_t size, const std::vector<uint32_t>& offsets) {
    for (size_t n = 0; n < offsets.size(); ++n) {
        if (PlAddrWordRelocate(reinterpret_cast<uint32_t*>(base + offsets[n]), base, base, base + size))
            continue;
        while (n-- > 0) PlAddrWordUnrelocate(reinterpret_cast<uint32_t*>(base + offsets[n]), base);
        return false;
    }
    return true;
}

}  // namespace

bool PlOffsetTableApply(void* block, uint32_t size, uint32_t tableOffset, const char* who) {
    auto* base = static_cast<uint8_t*>(block);
    std::vector<uint32_t> offsets;
    if (!ReadTable(base, size, tableOffset, who, &offsets)) return false;
    return RelocateAll(base, size, offsets);
}

bool PlOffsetTableApplyChecked(void* block, uint32_t size, uint32_t* tableWord, const char* who,
                               int (*check)(const void* block, uint32_t size)) {
    auto* base = static_cast<uint8_t*>(block);
    const uint32_t table = *tableWord;
    std::vector<uint32_t> offsets;
    if (!ReadTable(base, size, table, who, &offsets)) return false;
    if (!RelocateAll(base, size, offsets)) return false;
    *tableWord = 0;
    if (check(block, size) != 0) return true;
    // Refused in its relocated form: the file form comes back bit for bit
    // (the table word last, in case the table names it).
    for (size_t n = offsets.size(); n-- > 0;) {
        PlAddrWordUnrelocate(reinterpret_cast<uint32_t*>(base + offsets[n]), base);
    }
    *tableWord = table;
    return false;
}
