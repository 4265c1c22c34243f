// The static data of one character type: its banks, its two motion set-up
// rows, its constant table, its bank list, its sound sheet, its weapon kind,
// its variant nodes and the part-model records of its part tasks.
#pragma once

#include <cstdint>

#include "game/chara/motion/motion_types.h"
#include "game/fighter/parts/zp_part_records.h"
#include "game/fighter/zp/zp.h"

struct ZpTypeInfo {
    int32_t type;           // factory type 0..9
    const char* code;       // "zp01"
    int32_t codeNumber;     // 1 for "zp01"
    int32_t modelBanks[2];  // variants a and b; each has its morph bank after it
    int32_t motionBank;
    bool hasFace[2];
    int32_t cueSheet;
    int32_t weaponKind;
    MotionSetupRecord setups[2];
    CZp::TypeTable table;
    int32_t banks[2];          // {motion bank, 160}
    int32_t variantNodes[15];  // node per part adjustment, -1 none
    // Per variant and hand (the second hand: type 4; type 7's display part).
    CZpPartRecord partModels[2][2];
};

// Packed sound cue id: bit 31, the cue sheet in bits 16 to 30, the cue.
constexpr int32_t ZpCueId(int32_t sheet, int32_t cue) {
    return static_cast<int32_t>(0x80000000u | (static_cast<uint32_t>(sheet) << 16) |
                                static_cast<uint32_t>(cue));
}
