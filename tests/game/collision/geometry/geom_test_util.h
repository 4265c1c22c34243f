// Shapes for the geometric primitive tests.
#pragma once

#include "game/collision/geometry/pl_geom.h"

namespace geomtest {

inline QvVector4 P(float x, float y, float z) { return {x, y, z, 1.0f}; }

inline PlGeom::Line Seg(QvVector4 a, QvVector4 b) {
    PlGeom::Line s;
    PlGeom::MakeLine(&s, &a, &b);
    return s;
}

// An axis-aligned box as a hull. With topFirst, c0..c3 is the face at max z
// (counter-clockwise seen from +z) and c4..c7 the face at min z, so that
// (c1 - c0) x (c2 - c0) points out of the hull; otherwise the faces swap and
// (c2 - c0) x (c1 - c0) points out.
inline PlGeom::Hull BoxHull(QvVector4 lo, QvVector4 hi, bool topFirst) {
    const float z0 = topFirst ? hi.z : lo.z, z1 = topFirst ? lo.z : hi.z;
    return {{P(lo.x, lo.y, z0), P(hi.x, lo.y, z0), P(hi.x, hi.y, z0), P(lo.x, hi.y, z0),
             P(lo.x, lo.y, z1), P(hi.x, lo.y, z1), P(hi.x, hi.y, z1), P(lo.x, hi.y, z1)}};
}

}  // namespace geomtest
