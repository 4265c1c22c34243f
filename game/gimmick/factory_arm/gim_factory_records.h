// The records the arm-trap controller builds its machines from: the arm
// (11 words), the sliding arm (17 words) and the load an arm hangs under its
// hand.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

class CModelObj;

struct GimArmRecord {
    QvVector4 pos;
    int32_t bank;
    int32_t model;
    int32_t motion;  // below 0: none
    float radius;    // activation radius (horizontal)
    int32_t loadKind;  // 0 none, 1 drum, 2 charge
    int32_t loadHp;
    int32_t blastDamage;
};
static_assert(sizeof(GimArmRecord) == 11 * 4);

struct GimSlideArmRecord {
    GimArmRecord arm;
    QvVector4 target;
    float frames;       // travel frames
    float slideRadius;  // horizontal, strictly below
};
static_assert(sizeof(GimSlideArmRecord) == 17 * 4);

struct GimArmLoadRecord {
    int32_t attached;  // always 1
    const CModelObj* holder;
    int32_t holderNode;
    QvVector4 hangOffset;
    int32_t hp;
    int32_t blastDamage;
};

enum : int32_t { GIM_ARM_LOAD_NONE = 0, GIM_ARM_LOAD_DRUM = 1, GIM_ARM_LOAD_CHARGE = 2 };
