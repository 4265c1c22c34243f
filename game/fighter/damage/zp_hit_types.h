// The hit types and damage zones the damage rules sort hits by.
#pragma once

#include <cstdint>

namespace ZpHit {

// Gun shots: 1, and 2, the variant the hit effect marks differently.
inline bool IsShot(int32_t type) { return type == 1 || type == 2; }
// Heavy hits are CZp::IsAttackType, light ones CZp::IsStrongAttack.

constexpr int32_t kZones = 15;
constexpr int32_t kHeadZone = 2;

// Zones 2, 13, 14: class 0; 3-6: 1; 7-10: 2; 11, 12: 3; others none (-1).
inline int32_t ZoneClass(int32_t zone) {
    if (zone == 2 || zone == 13 || zone == 14) return 0;
    if (zone >= 3 && zone <= 6) return 1;
    if (zone >= 7 && zone <= 10) return 2;
    if (zone == 11 || zone == 12) return 3;
    return -1;
}

// Wound level of a zone's accumulated damage: 30 and 50 raise it.
inline int32_t WoundLevel(int32_t damage) { return damage >= 50 ? 2 : damage >= 30 ? 1 : 0; }

}  // namespace ZpHit
