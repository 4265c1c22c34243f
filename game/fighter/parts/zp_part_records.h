// The records of a character's part tasks: where a part model hangs on the
// skeleton, and the gun's muzzle and ejection points and its motions.
#pragma once

#include <cstdint>

// 10 words: the model, the node it follows, its offset and rotation there.
struct CZpPartRecord {
    int32_t bank;
    int32_t object;
    int32_t node;
    float offset[3];
    int32_t rotation[3];  // angle units, applied Z, then Y, then X
    int32_t spare;
};
static_assert(sizeof(CZpPartRecord) == 40);

// One per type. Words 6-17 are kept as the data holds them and not read.
struct CZpGunData {
    static constexpr int32_t kMotions = 12;
    float muzzle[3];
    float ejection[3];
    int32_t reservedItem[2];  // a data bank and item
    float reservedPoint[4];
    int32_t reservedAngles[3];
    int32_t reservedWord;
    float reservedScale[2];
    int32_t motions[kMotions][2];  // {bank, motion}; a bank below 1: none
};
static_assert(sizeof(CZpGunData) == 42 * 4);

// The gun data of factory type 0..9; null for any other.
const CZpGunData* ZpGunDataOf(int32_t type);
