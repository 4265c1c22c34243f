// Feeds arbitrary bytes to the SE package reader: a package that is read
// has every slot record, entry and extra value inside its length.
#include <cstdint>
#include <vector>

#include "framework/core/debug.h"
#include "platform/sound_formats/se_package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    std::vector<uint8_t> bytes(data, data + size);
    SePackage package;
    if (!SePackageRead(bytes.data(), bytes.size(), &package)) return 0;
    volatile uint32_t sink = 0;
    for (const SePackageSlot& slot : package.slots) {
        for (uint8_t g = 0; g < kSePackageGroups; ++g) {
            for (const SePackageEntry* e : slot.EntriesOfGroup(g)) sink = sink + e->record[15];
        }
        for (uint32_t k = 0; k < slot.extraCount; ++k) sink = sink + slot.ExtraValue(k);
    }
    return 0;
}
