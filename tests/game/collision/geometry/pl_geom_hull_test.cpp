#include <gtest/gtest.h>

#include "game/collision/geometry/pl_geom.h"
#include "tests/game/collision/geometry/geom_test_util.h"

namespace {

using geomtest::BoxHull;
using geomtest::P;

TEST(PlGeomHull, HullSphere) {
    const PlGeom::Hull hull = BoxHull(P(0, 0, 0), P(10, 10, 10), true);
    struct Case {
        QvVector4 centre;
        float radius;
        int expected;
    } cases[] = {
        {P(5, 5, 5), 1.0f, 1},              // inside every face
        {P(5, 5, 10.5f), 1.0f, 1},          // over the first triangle of the top face
        {P(3, 6, 10.5f), 1.0f, 1},          // over its second triangle
        {P(5, 5, 12), 1.0f, 0},             // too far above
        {P(10.5f, 5, 10.5f), 1.0f, 1},      // beside an edge: the outside distances add up
        {P(10.8f, 5, 10.8f), 1.0f, 0},      // 1.13 from the edge
        {P(10.5f, 10.5f, 10.5f), 1.0f, 1},  // a corner within the radius
        {P(-0.7f, -0.7f, -0.7f), 1.0f, 0},  // off a corner, 1.21 away
    };
    for (const Case& c : cases) {
        const PlGeom::Sphere s = {c.centre, c.radius};
        EXPECT_EQ(PlGeom::HullSphere(&hull, &s), c.expected)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z;
    }
}

TEST(PlGeomHull, HullCapsuleWithEitherWinding) {
    struct Case {
        QvVector4 start, end;
        float radius;
        int expected;
    } cases[] = {
        {P(4, 4, 4), P(6, 6, 6), 0.5f, 1},          // wholly inside, no face within reach
        {P(5, 5, 5), P(5, 5, 15), 0.1f, 1},         // through the top face
        {P(5, 5, 10.5f), P(6, 6, 10.5f), 1.0f, 1},  // lying above it within the radius
        {P(5, 5, 12), P(6, 6, 14), 1.0f, 0},
        {P(12, 5, 5), P(12, 6, 6), 1.0f, 0},  // beside, start outside
    };
    for (bool topFirst : {true, false}) {
        const PlGeom::Hull hull = BoxHull(P(0, 0, 0), P(10, 10, 10), topFirst);
        for (const Case& c : cases) {
            const PlGeom::Capsule cap = {c.start, c.end, c.radius};
            EXPECT_EQ(PlGeom::HullCapsule(&hull, &cap), c.expected)
                << (topFirst ? "top first " : "bottom first ") << c.start.x << "," << c.start.y
                << "," << c.start.z;
        }
    }
}

TEST(PlGeomHull, HullCapsuleOfZeroLengthIsTheSphereTest) {
    const PlGeom::Hull hull = BoxHull(P(0, 0, 0), P(10, 10, 10), true);
    const PlGeom::Capsule inside = {P(5, 5, 5), P(5, 5, 5), 1.0f};
    const PlGeom::Capsule beside = {P(10.8f, 5, 10.8f), P(10.8f, 5, 10.8f), 1.0f};
    EXPECT_EQ(PlGeom::HullCapsule(&hull, &inside), 1);
    EXPECT_EQ(PlGeom::HullCapsule(&hull, &beside), 0);
}

TEST(PlGeomHull, HullHull) {
    const PlGeom::Hull a = BoxHull(P(0, 0, 0), P(10, 10, 10), false);
    struct Case {
        PlGeom::Hull b;
        int expected;
    } cases[] = {
        {BoxHull(P(5, 5, 5), P(15, 15, 15), false), 1},     // a corner of b inside a
        {BoxHull(P(-5, -5, -5), P(15, 15, 15), false), 1},  // b holds all of a
        {BoxHull(P(2, 2, -5), P(8, 8, 15), false), 1},      // edge midpoints inside
        {BoxHull(P(20, 0, 0), P(30, 10, 10), false), 0},
        {BoxHull(P(10.5f, 0, 0), P(20, 10, 10), false), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlGeom::HullHull(&a, &c.b), c.expected) << c.b.c[0].x;
        EXPECT_EQ(PlGeom::HullHull(&c.b, &a), c.expected) << c.b.c[0].x;
    }
}

}  // namespace
