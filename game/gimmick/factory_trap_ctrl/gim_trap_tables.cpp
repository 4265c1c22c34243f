// The arm-trap controller's tables.
#include "game/gimmick/factory_trap_ctrl/gim_trap_tables.h"

namespace {

// Every rank row holds the same pairs.
constexpr GimTrapRankRow kRankRow = {{12, 12}, {3, 3}, {200, 200}, {40, 40}, {300, 300}, {60, 60}, {300, 300}};

constexpr QvVector4 P(float x, float y, float z) { return {x, y, z, 1.0f}; }
// Fills table entries that have no offset of their own. The lookups return it like any other,
// which puts the machine at the section origin.
constexpr QvVector4 kZero = {0.0f, 0.0f, 0.0f, 1.0f};

// Areas 0 and 1 share their rows.
const QvVector4 kArmSlots[3][GIM_TRAP_ARM_SLOTS] = {
    {P(35, 60, 10), P(35, 60, 20), P(35, 60, 30), P(35, 60, 40), P(55, 60, 50), P(55, 60, 60), P(55, 60, 70),
     P(55, 60, 80), P(55, 60, 90), kZero, kZero, kZero},
    {kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero},
    {P(35, 60, 200), P(35, 60, 140), P(35, 60, 80), P(35, 60, 70), P(35, 60, 10), P(35, 60, -30), P(55, 60, 195),
     P(55, 60, 170), P(55, 60, 110), P(55, 60, 45), P(55, 60, -10), P(55, 60, -70)},
};
// Offsets from the section origin: area 2's slot 0 at z -120 lands at -620 when the origin is at
// -500.
const QvVector4 kSlideSlots[3][GIM_TRAP_SLIDE_SLOTS] = {
    {P(0, 60, -370), P(0, 60, -495), P(0, 60, -617)},
    {P(0, 60, -120), P(0, 60, 0), P(0, 60, 120)},
    {kZero, kZero, kZero},
};
// Two facing rows of four: slots 0 to 3 at positive x with yaw 0, slots 4 to 7 at negative x
// turned by 180 degrees, about 120.6 apart in z.
const GimTrapBurnerSlot kBurnerSlots[GIM_TRAP_BURNER_SLOTS] = {
    {P(133.08f, 4.28f, 180.94f), 0},   {P(133.08f, 4.28f, 60.31f), 0},   {P(133.08f, 4.28f, -60.31f), 0},
    {P(133.08f, 4.28f, -180.97f), 0},  {P(-133.08f, 4.28f, 180.97f), 180}, {P(-133.08f, 4.28f, 60.31f), 180},
    {P(-133.08f, 4.28f, -60.31f), 180}, {P(-133.08f, 4.28f, -180.97f), 180},
};
// Indexed by kind; only kind 2, which the burners without flame use, has its loop value set.
const GimTrapBurnerKind kBurnerKinds[3] = {{{48, 49}, 58, 0}, {{50, 51}, 60, 0}, {{45, 47}, 56, 1}};
// Pattern 0 alternates the kinds, while pattern 1 has kind 0 only in slots 0 and 4.
const int32_t kBurnerPatterns[2][GIM_TRAP_BURNER_SLOTS] = {{0, 1, 0, 1, 0, 1, 0, 1}, {0, 1, 1, 1, 0, 1, 1, 1}};

// An index out of range reads the nearest end instead of leaving the table: arm slot 12 gives slot
// 11, and -1 gives slot 0.
int32_t Clamp(int32_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; }
// Areas 0 and 1 share row 0; area 2 is row 1, area 3 row 2.
int32_t AreaRow(int32_t area) { return area <= 1 ? 0 : area == 2 ? 1 : 2; }

}  // namespace

namespace GimTrapTables {

// The row number is ignored, so a change to kRankRow affects every rank.
const GimTrapRankRow& Rank(int32_t /*row*/) { return kRankRow; }
// Area 3 has its own model and motion, 53 with 63; other areas use 52 with 62, so the two
// functions must change together.
int32_t ArmModel(int32_t area) { return area == 3 ? 53 : 52; }
int32_t ArmMotion(int32_t area) { return area == 3 ? 63 : 62; }
const QvVector4& ArmSlot(int32_t area, int32_t slot) {
    return kArmSlots[AreaRow(area)][Clamp(slot, GIM_TRAP_ARM_SLOTS - 1)];
}
const QvVector4& SlideSlot(int32_t area, int32_t slot) {
    return kSlideSlots[AreaRow(area)][Clamp(slot, GIM_TRAP_SLIDE_SLOTS - 1)];
}
int32_t LoadKind(int32_t slot) { return slot == 3 || slot == 7 || slot == 10 ? 2 : 1; }
// These are the same two x values that the filled arm slots use.
float SlideTargetX(int32_t choice) { return choice == 0 ? 35.0f : 55.0f; }
const GimTrapBurnerSlot& BurnerSlot(int32_t slot) { return kBurnerSlots[Clamp(slot, GIM_TRAP_BURNER_SLOTS - 1)]; }
const GimTrapBurnerKind& BurnerKind(int32_t kind) { return kBurnerKinds[Clamp(kind, 2)]; }
int32_t BurnerPattern(int32_t pattern, int32_t slot) {
    return kBurnerPatterns[Clamp(pattern, 1)][Clamp(slot, GIM_TRAP_BURNER_SLOTS - 1)];
}

}  // namespace GimTrapTables
