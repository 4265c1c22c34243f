// Which effect a shot on a gimmick shows: by the hit kind, the shooter's
// character row and, for kind 3, the gimmick's own bank.
#pragma once

#include <cstdint>

// A packed sound cue: cue-sheet slot and cue number.
constexpr uint32_t GimCue(uint32_t sheet, uint32_t cue) { return 0x80000000u | (sheet << 16) | cue; }

struct GimHitEffectChoice {
    bool make;      // false: no effect task
    int32_t bank;   // -1: a task without effect data
    int32_t number;
    uint32_t cue;   // 0: no sound
};

// row: the shooter's character type mapped by CZp::MapEventType (0..11).
GimHitEffectChoice GimChooseHitEffect(int32_t hitKind, int32_t row, int32_t gimmickBank);
