// The six weapon kinds: the trigger edge they fire on, their damage word of
// the parameter record and the hit type of their shots.
#pragma once

#include <cstdint>

#include "game/fighter/csd/csd_record.h"

struct ZpWeaponKind {
    bool held;  // fires while the trigger is held, else on its press
    float CsdRecord::*damage;
    int32_t hitType;
};

inline const ZpWeaponKind& ZpWeaponOf(int32_t kind) {
    static constexpr ZpWeaponKind kKinds[6] = {
        {false, &CsdRecord::weapon0Damage, 1}, {true, &CsdRecord::weapon1Damage, 2},
        {false, &CsdRecord::weapon2Damage, 2}, {false, &CsdRecord::weapon3Damage, 1},
        {false, &CsdRecord::weapon4Damage, 5}, {false, &CsdRecord::weapon5Damage, 2},
    };
    return kKinds[kind >= 0 && kind < 6 ? kind : 0];
}
