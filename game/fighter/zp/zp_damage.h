// A fighting character's hit bookkeeping: the hits its hit shapes record and
// the frame's strongest hit.
#pragma once

#include <cstddef>
#include <cstdint>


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

// One recorded hit: 18 words, the first 18 of the damage result.
struct CZpHitRecord {
    int32_t hitType;
    int32_t part;
    int32_t zone;         // the part through the type's zone table
    float hitPoint[4];
    float direction[4];   // from the hit point towards the origin, unit length
    float damage;
    float origin[4];      // the shot's origin
    int32_t attackerSituation;
    int32_t attackerHandle;
};
static_assert(sizeof(CZpHitRecord) == 18 * 4);
static_assert(offsetof(CZpDamageResult, reaction) == sizeof(CZpHitRecord));
