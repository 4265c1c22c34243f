// Statistics counters by side and slot; -1 counts nothing.
#include "game/fighter/damage/zp_damage_stats.h"

#include "game/fighter/zp/zp.h"
#include "game/flow/score/score.h"

namespace {

using Row = int32_t[3];

// Turns facts about a hit into score counter numbers through small tables indexed by side or slot.
// Each table gives a counter for 0, 1 and 2, and Of answers -1 for an index outside them, so
// callers need no range check. For example, a type 14 hit on side 1 adds to counter 7.
constexpr Row kHeavyBySide = {3, 4, 5};
constexpr Row kType9BySide = {9, -1, -1};
constexpr Row kType8BySide = {11, -1, -1};
constexpr Row kType6Or16BySide = {10, -1, -1};
constexpr Row kType14BySide = {6, 7, 8};
constexpr Row kComboBySide = {0, 1, 2};
constexpr Row kHeadShotBySlot = {-1, 18, 19};
constexpr Row kZoomedBySlot = {-1, 16, 17};
constexpr Row kAimingBySlot = {-1, 14, 15};
constexpr Row kType12BySlot = {-1, 12, 13};

int32_t Of(const Row& row, int32_t n) { return n >= 0 && n <= 2 ? row[n] : -1; }

void Count(const Row& row, int32_t n) { ScoreAddCount(Of(row, n), -1); }

}  // namespace

void ZpDamageStats::CountHit(int32_t type, int32_t side) {
    // This test stands apart from the chain below, so one hit can add to two counters.
    if (CZp::IsAttackType(type)) Count(kHeavyBySide, side);
    if (type == 14) {
        Count(kType14BySide, side);
    } else if (type == 6 || type == 16) {
        Count(kType6Or16BySide, side);
    } else if (type == 8) {
        Count(kType8BySide, side);
    } else if (type == 9) {
        Count(kType9BySide, side);
    }
}

void ZpDamageStats::CountCombo(int32_t side, int32_t count) { ScoreAddCount(Of(kComboBySide, side), count); }

// The four tests are independent: reaction 6 with situation 3 in slot 1 adds to counters 18 and
// 16. Slot 0 counts nothing.
void ZpDamageStats::CountLethal(int32_t slot, int32_t reaction, int32_t attackerSituation, int32_t hitType) {
    if (reaction == 6) Count(kHeadShotBySlot, slot);
    if (attackerSituation == 3) Count(kZoomedBySlot, slot);
    if (attackerSituation == 2) Count(kAimingBySlot, slot);
    if (hitType == 12) Count(kType12BySlot, slot);
}
