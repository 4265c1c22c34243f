// The arm-trap controller's tables: the rank rows, the machines' models and
// motions by area and kind, and the slot positions of a stretch by mode and
// area (areas 0..3).
#pragma once

#include <cstdint>

#include "game/gimmick/factory_arm/gim_rank_pair.h"
#include "graphics/lib/math/qv_vector.h"

struct GimTrapRankRow {
    GimRankPair armCount;    // loaded arms in mode 0
    GimRankPair slideCount;  // sliding arms in mode 1
    GimRankPair radius;      // activation radius
    GimRankPair drumHp;
    GimRankPair blastDamage;
    GimRankPair slideFrames;  // float
    GimRankPair slideRadius;  // float
};

inline constexpr int32_t GIM_TRAP_ARM_SLOTS = 12;
inline constexpr int32_t GIM_TRAP_SLIDE_SLOTS = 3;
inline constexpr int32_t GIM_TRAP_BURNER_SLOTS = 8;

struct GimTrapBurnerSlot {
    QvVector4 pos;
    int32_t yawDegrees;
};

struct GimTrapBurnerKind {
    int32_t model[2];  // areas 0..2, area 3
    int32_t motion;
    int32_t loop;
};

namespace GimTrapTables {

const GimTrapRankRow& Rank(int32_t row);
int32_t ArmModel(int32_t area);
int32_t ArmMotion(int32_t area);
const QvVector4& ArmSlot(int32_t area, int32_t slot);
const QvVector4& SlideSlot(int32_t area, int32_t slot);
// Kind 2 (charge) in slots 3, 7 and 10, else 1 (drum).
int32_t LoadKind(int32_t slot);
float SlideTargetX(int32_t choice);
const GimTrapBurnerSlot& BurnerSlot(int32_t slot);
const GimTrapBurnerKind& BurnerKind(int32_t kind);
// Mode 2's burner kind of the slot in pattern 0 or 1.
int32_t BurnerPattern(int32_t pattern, int32_t slot);

}  // namespace GimTrapTables
