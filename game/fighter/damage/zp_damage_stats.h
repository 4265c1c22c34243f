// The stage statistics counters a character's hits count (score module).
#pragma once

#include <cstdint>

namespace ZpDamageStats {

// By the hit character's side 0..2.
void CountHit(int32_t type, int32_t side);
void CountCombo(int32_t side, int32_t count);
// A lethal frame, by the hit character's slot 0..2: the reaction code, the
// deciding hit's attacker situation and hit type.
void CountLethal(int32_t slot, int32_t reaction, int32_t attackerSituation, int32_t hitType);

}  // namespace ZpDamageStats
