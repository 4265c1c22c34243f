// A fighting character's hit bookkeeping: the frame's strongest hit and the
// hit events its hit shapes record.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

// The frame's strongest hit: words 0-17 copy the deciding hit record (word 0
// the hit type, the source: a side 1 or 2, or an attack type), word 18 the
// reaction code 0 to 9, word 19 the reaction scale, word 20 the stagger peak,
// word 21 the frame's damage.
struct CZpDamageResult {
    int32_t hitType;
    int32_t part;
    int32_t zone;
    float hitPoint[4];
    float direction[4];
    float damage;
    float origin[4];
    int32_t attackerSituation;
    int32_t attackerHandle;
    int32_t reaction;
    float reactionScale;
    float staggerPeak;
    int32_t frameDamage;
};
static_assert(sizeof(CZpDamageResult) == 22 * 4);

// One recorded hit event.
struct CZpHitCall {
    int32_t type;
    int32_t part;
    float value;
    int32_t attackerHandle;
    QvVector4 origin;
    QvVector4 hitPoint;
};
