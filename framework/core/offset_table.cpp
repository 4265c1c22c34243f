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
    PlErrorPrintf("%s: %s; the data is refused\n", who, what);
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
        if (Load(base + at) > size) return Fail(who, "relocated word refers outside the data");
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

bool PlOffsetTableApply(void* block, uint32_t size, uint32_t tableOffset, const char* who) {
    auto* base = static_cast<uint8_t*>(block);
    std::vector<uint32_t> offsets;
    if (!ReadTable(base, size, tableOffset, who, &offsets)) return false;
    for (uint32_t at : offsets) {
        if (!PlAddrWordRelocate(reinterpret_cast<uint32_t*>(base + at), base, base, base + size))
            return false;
    }
    return true;
}
