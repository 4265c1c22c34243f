// Checked key lists of the particle emitters.
#include "effects/modules/particle/lck_particle_keys.h"

#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/data/lck_effect_records.h"

namespace {

// Follows a key list from pointer to pointer and accepts it only if each target is aligned and
// inside the data set's chunk. Each target is checked before it is read, so the order of field,
// list, array, entry and record must stay. Later reads through Record test the index and a null
// entry, but no bounds.
bool KeysInside(const LckDataSet* set, const void* p, uint64_t bytes) {
    return p != nullptr && (reinterpret_cast<uintptr_t>(p) & 3) == 0 && set->BytesAfter(p) >= bytes;
}

const LckDataPtr* EntryPtr(const void* entries, uint32_t i) {
    return static_cast<const LckDataPtr*>(entries) + i;
}

// The entry's second word: the pointer to its key record.
const float* EntryRecord(const LckDataPtr* entryPtr) {
    const uint32_t* entry = entryPtr->Get<uint32_t>();
    return entry != nullptr ? reinterpret_cast<const LckDataPtr*>(entry + 1)->Get<float>()
                            : nullptr;
}

}  // namespace

const float* LckParticleKeys::Record(uint32_t i) const {
    return i < count ? EntryRecord(EntryPtr(entries, i)) : nullptr;
}

int LckParticleKeysRead(const LckDataSet* set, const void* field, uint32_t recordBytes,
                        LckParticleKeys* out) {
    *out = {};
    if (set == nullptr || !KeysInside(set, field, 4)) return 0;
    const uint32_t* list = static_cast<const LckDataPtr*>(field)->Get<uint32_t>();
    if (!KeysInside(set, list, 8)) return 0;
    const uint32_t count = list[0];
    const LckDataPtr* array = reinterpret_cast<const LckDataPtr*>(list + 1)->Get<LckDataPtr>();
    // The product is taken in 64 bits, because a count of 0x40000000 times 4 would wrap to 0 in
    // 32. An empty list passes whatever its array pointer holds.
    if (count > 0 && !KeysInside(set, array, uint64_t(count) * 4)) return 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t* entry = array[i].Get<uint32_t>();
        if (!KeysInside(set, entry, 8)) return 0;
        if (!KeysInside(set, EntryRecord(&array[i]), recordBytes)) return 0;
    }
    // Filled in last, so a bad entry halfway leaves the list empty.
    out->count = count;
    out->entries = array;
    return 1;
}
