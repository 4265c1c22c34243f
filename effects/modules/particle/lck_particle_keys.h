// Key lists of the particle emitters' parameter blocks: a u32 count, then a
// pointer to that many pointers to entries {u32, pointer to the key record};
// every key record starts with its f32 duration.
#pragma once

#include <cstdint>

class LckDataSet;

struct LckParticleKeys {
    uint32_t count = 0;
    const void* entries = nullptr;  // the array of entry pointers

    // Key record i (checked when the list was read).
    const float* Record(uint32_t i) const;
};

// Reads the list that the pointer field `field` of a parameter block refers
// to: 1 when the list, its array, its entries and `recordBytes` of every key
// record lie inside the data set's chunk, aligned; 0 (out cleared) otherwise.
int LckParticleKeysRead(const LckDataSet* set, const void* field, uint32_t recordBytes,
                        LckParticleKeys* out);
