#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/collision/geometry/pl_geom.h"
#include "tests/game/collision/geometry/geom_test_util.h"

namespace {

using geomtest::P;
using geomtest::Seg;

const PlGeom::Triangle kFloor = {{P(0, 0, 0), P(4, 0, 0), P(0, 4, 0)}};  // z = 0

TEST(PlGeomTriangle, PointInTriangleCountsEdgesInEachDominantPlane) {
    // The same right triangle laid in the xy, xz and yz planes.
    const std::function<QvVector4(float, float)> planes[] = {
        [](float u, float v) { return P(u, v, 0); },
        [](float u, float v) { return P(u, 0, v); },
        [](float u, float v) { return P(0, u, v); },
    };
    struct Case {
        float u, v;
        int expected;
    } cases[] = {
        {2, 0, 1}, {2, 2, 1},     {0, 2, 1},      // one point on each edge
        {1, 1, 1}, {0, 0, 1},                     // inside, on a corner
        {3, 3, 0}, {-0.1f, 1, 0}, {1, -0.1f, 0},  // beyond each edge
    };
    for (int plane = 0; plane < 3; ++plane) {
        const auto& at = planes[plane];
        const PlGeom::Triangle t = {{at(0, 0), at(4, 0), at(0, 4)}};
        for (const Case& c : cases) {
            const QvVector4 q = at(c.u, c.v);
            EXPECT_EQ(PlGeom::PointInTriangle(&q, &t), c.expected)
                << "plane " << plane << " at " << c.u << "," << c.v;
        }
    }
}

TEST(PlGeomTriangle, PointOnTriangle) {
    const PlGeom::Triangle line = {{P(0, 0, 0), P(4, 0, 0), P(2, 0, 0)}};
    const PlGeom::Triangle dot = {{P(1, 1, 1), P(1, 1, 1), P(1, 1, 1)}};
    struct Case {
        const PlGeom::Triangle* t;
        QvVector4 point;
        int expected;
    } cases[] = {
        {&kFloor, P(1, 1, 0), 1},  {&kFloor, P(1, 1, 0.001f), 0},  // exactly in the plane only
        {&kFloor, P(3, 3, 0), 0},  {&line, P(3, 0, 0), 1},         // degenerate: longest edge
        {&line, P(3, 0.5f, 0), 0}, {&dot, P(1, 1, 1.005f), 1},    {&dot, P(1, 1, 1.02f), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlGeom::PointOnTriangle(&c.point, c.t), c.expected)
            << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

TEST(PlGeomTriangle, SegmentTriangle) {
    const PlGeom::Triangle line = {{P(0, 0, 0), P(4, 0, 0), P(2, 0, 0)}};
    struct Case {
        const PlGeom::Triangle* t;
        PlGeom::Line s;
        int expected;
    } cases[] = {
        {&kFloor, Seg(P(1, 1, -1), P(1, 1, 1)), 1},
        {&kFloor, Seg(P(3, 3, -1), P(3, 3, 1)), 0},    // crosses the plane outside
        {&kFloor, Seg(P(1, 1, 1), P(1, 1, 0.5f)), 0},  // stops short of the plane
        {&kFloor, Seg(P(0, 0, 1), P(4, 0, 1)), 0},     // parallel, above
        {&kFloor, Seg(P(-1, 1, 0), P(5, 1, 0)), 1},    // lying in the plane across it
        {&kFloor, Seg(P(5, 5, 0), P(6, 6, 0)), 0},     // lying in the plane outside
        {&line, Seg(P(2, -1, 0), P(2, 1, 0)), 1},      // degenerate: crosses the edge
        {&line, Seg(P(2, -1, 0.5f), P(2, 1, 0.5f)), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlGeom::SegmentTriangle(&c.s, c.t), c.expected)
            << c.s.origin.x << "," << c.s.origin.y << "," << c.s.origin.z;
    }
}

TEST(PlGeomTriangle, SegmentTriangleDistance) {
    struct Case {
        QvVector4 a, b;
        int expected;
        float distance;
    } cases[] = {
        {P(1, 1, -1), P(1, 1, 1), 1, 0.0f},
        {P(1, 1, 0), P(1, 1, 2), 0, 0.0f},              // crossing at the start: not a pass
        {P(1, 1, -1e-4f), P(1, 1, 10), 0, 1e-4f},       // within the first 1e-4 of the range
        {P(1, 1, 3), P(2, 1, 3), 0, 3.0f},              // parallel above the triangle
        {P(5, 5, 3), P(6, 5, 3), 0, std::sqrt(27.0f)},  // parallel, beside it
        {P(3, 3, -1), P(3, 3, 1), 0, std::sqrt(2.0f)},  // crossing the plane outside
        {P(6, 0, 2), P(8, 0, 2), 0, std::sqrt(8.0f)},   // nearest to a corner
        {P(-1, 1, 0), P(5, 1, 0), 1, 0.0f},             // lying in the plane across it
        {P(5, 5, 0), P(6, 6, 0), 0, 6.0f / std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        float d = -1.0f;
        EXPECT_EQ(PlGeom::SegmentTriangleDistance(&c.a, &c.b, &kFloor, &d), c.expected)
            << c.a.x << "," << c.a.y << "," << c.a.z;
        EXPECT_NEAR(d, c.distance, 1e-5f) << c.a.x << "," << c.a.y << "," << c.a.z;
        EXPECT_EQ(PlGeom::SegmentTriangleDistance(&c.a, &c.b, &kFloor, nullptr), c.expected);
    }
}

TEST(PlGeomTriangle, PointOnSegment) {
    const PlGeom::Line s = Seg(P(1, 1, 1), P(3, 5, 1));
    struct Case {
        QvVector4 point;
        int expected;
    } cases[] = {{P(1, 1, 1), 1}, {P(2, 3, 1), 1},  {P(3, 5, 1), 1},
                 {P(4, 7, 1), 0}, {P(0, -1, 1), 0}, {P(2, 3.1f, 1), 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlGeom::PointOnSegment(&c.point, &s), c.expected)
            << c.point.x << "," << c.point.y;
    }
}

}  // namespace
