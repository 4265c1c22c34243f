// The look record a character keeps of its base (hide type, the base's
// position A and direction point B in the character's frame, radius and one
// further word) and the route builder its route plans fill.
#pragma once

#include <cstdint>

#include "game/fighter/mover/zp_mover.h"
#include "graphics/lib/math/qv_vector.h"

struct CZpLookRecord {
    int32_t hideType;
    QvVector4 a;  // the base's position
    QvVector4 b;  // its direction point
    float radius;
    int32_t word;
};
static_assert(sizeof(CZpLookRecord) == 11 * 4);

// Points (position, then the words 2 and 1), the finished flag and the
// parameters the movement controller follows the route with.
struct CZpRouteBuilder {
    static constexpr int32_t kCapacity = 32;
    QvVector4 points[kCapacity];
    int32_t words[kCapacity][2];
    int32_t count = 0;
    int32_t finished = 1;
    float offset = 0.0f;
    int32_t turnAngle = 0;
    int32_t side = 0;
    int32_t smoothing = 0;
    int32_t closing = 0;

    CZpRoutePoints View() const { return {count, kCapacity, points}; }
};
