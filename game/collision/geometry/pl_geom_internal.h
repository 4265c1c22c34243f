// Helpers shared by the geometric primitives' source files.
#pragma once

#include "game/collision/geometry/pl_geom.h"

namespace PlGeom::Internal {

// LinePlane that also tells whether the line runs parallel to the plane
// (then nothing is written to crossing).
float LinePlaneCrossing(const Line* line, const Plane* plane, QvVector4* crossing, bool* parallel);

// The end of a segment: start + delta.
inline QvVector4 SegmentEnd(const Line& s) {
    return {s.origin.x + s.direction.x, s.origin.y + s.direction.y, s.origin.z + s.direction.z,
            0.0f};
}

// The squared distance of p2 from the line through p0 and p1.
float PerpendicularSq(const QvVector4& p0, const QvVector4& p1, const QvVector4& p2);

// The longest edge of a degenerate triangle as a segment: p0p1 when its
// squared length e01 is strictly the largest, else p1p2 when e12 is, else
// p2p0.
Line LongestEdge(const Triangle& t, float e01, float e12, float e20);

}  // namespace PlGeom::Internal
