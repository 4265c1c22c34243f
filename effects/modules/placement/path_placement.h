// Where a leaf of a spawn batch sits on a polyline and how it faces: its
// point at its share of the path (by per-segment leaf counts or evenly by
// length) and three angles that turn the leaf's up axis onto the path's up
// vector and its x axis along the path.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_maths_types.h"

// One point of a path as the module copies it.
struct LckPathPoint {
    LckVec3 position;
    uint32_t count;  // leaves of the segment that starts here (spacing by counts)
    uint32_t turn;   // 1 along the path; 2 a quarter turn about up; 3 three quarters
};

struct LckPathPlacement {
    LckVec3 position;
    LckAngles angles;  // about x, y, z in 16-bit units
    LckVec3 side;
    LckVec3 up;
};

// points: the path as walked (a closed path repeats its first point at the
// end), pointCount of them (at least 2). byCounts: spacing by the points'
// counts, else evenly along the length; closed selects the even divisor
// (size, else size - 1). facing: 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z.
void LckPlaceOnPath(LckPathPlacement* out, const LckPathPoint* points, uint32_t pointCount, bool closed,
                    bool byCounts, uint32_t facing, uint32_t index, uint32_t size);

// The rotation turning direction a onto direction b through the half-way
// vector (both normalised first); when they are opposite (a . b below
// -0.999), a half turn about the unit axis given.
void LckQuatTurning(LckQuat* dst, const LckVec3* a, const LckVec3* b, const LckVec3* oppositeAxis);
// v turned by the unit quaternion q (q v q*).
void LckVecTurnByQuat(LckVec3* dst, const LckQuat* q, const LckVec3* v);
