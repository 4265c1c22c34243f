#include <gtest/gtest.h>

#include "game/collision/geometry/pl_geom.h"
#include "tests/game/collision/geometry/geom_test_util.h"

namespace {

using geomtest::P;

TEST(PlGeomOverlap, SphereSphereContactPushesOutOrUpForCoincidentCentres) {
    const PlGeom::Sphere b = {P(0, 0, 0), 2.0f};
    struct Case {
        QvVector4 centre;
        int hit;
        QvVector4 push;
    } cases[] = {
        {P(0, 0, 0), 1, P(0, 3, 0)},  // coincident: along +y
        {P(2, 0, 0), 1, P(3, 0, 0)},
        {P(0, 0, -3), 1, P(0, 0, -3)},  // touching
        {P(3.01f, 0, 0), 0, P(7, 7, 7)},
    };
    for (const Case& c : cases) {
        const PlGeom::Sphere a = {c.centre, 1.0f};
        QvVector4 push = P(7, 7, 7);
        EXPECT_EQ(PlGeom::SphereSphere(&a, &b), c.hit);
        EXPECT_EQ(PlGeom::SphereSphereContact(&a, &b, &push), c.hit);
        EXPECT_FLOAT_EQ(push.x, c.push.x);
        EXPECT_FLOAT_EQ(push.y, c.push.y);
        EXPECT_FLOAT_EQ(push.z, c.push.z);
    }
}

TEST(PlGeomOverlap, SphereCapsuleEndsAreRound) {
    const PlGeom::Capsule capsule = {P(0, 0, 0), P(10, 0, 0), 1.0f};
    struct Case {
        QvVector4 centre;
        int hit;
    } cases[] = {
        {P(5, 1.9f, 0), 1},     {P(5, 2.1f, 0), 0},
        {P(11.5f, 0, 0), 1},     // beyond the end, within R of it
        {P(12.5f, 0, 0), 0},     // beyond the end, outside R
        {P(11.9f, 1.5f, 0), 0},  // line distance small, end far
        {P(-1.2f, 1.2f, 0), 1}, {P(-1.5f, 1.5f, 0), 0},
    };
    for (const Case& c : cases) {
        const PlGeom::Sphere s = {c.centre, 1.0f};
        QvVector4 push;
        EXPECT_EQ(PlGeom::SphereCapsule(&s, &capsule), c.hit) << c.centre.x << "," << c.centre.y;
        EXPECT_EQ(PlGeom::SphereCapsuleContact(&s, &capsule, &push), c.hit);
    }
}

TEST(PlGeomOverlap, SphereCapsuleContactPushesFromTheClampedAxisPoint) {
    const PlGeom::Capsule capsule = {P(0, 0, 0), P(10, 0, 0), 1.0f};
    struct Case {
        QvVector4 centre, push;
    } cases[] = {
        {P(4, 1, 0), P(4, 2, 0)},
        {P(11, 0, 0), P(12, 0, 0)},
        {P(5, 0, 0), P(5, 2, 0)},  // on the axis: +y
    };
    for (const Case& c : cases) {
        const PlGeom::Sphere s = {c.centre, 1.0f};
        QvVector4 push;
        ASSERT_EQ(PlGeom::SphereCapsuleContact(&s, &capsule, &push), 1);
        EXPECT_FLOAT_EQ(push.x, c.push.x);
        EXPECT_FLOAT_EQ(push.y, c.push.y);
        EXPECT_NEAR(push.z, c.push.z, 1e-6f);
    }
}

TEST(PlGeomOverlap, CapsuleCapsuleContact) {
    const PlGeom::Capsule a = {P(0, 0, 0), P(10, 0, 0), 1.0f};
    struct Case {
        float y;
        int hit;
        float pushY;
    } cases[] = {
        {2.0f, 1, 0.0f},   // just touching: zero push
        {1.5f, 1, -0.5f},  // overlapping by 0.5, pushed from b towards a
        {2.5f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        const PlGeom::Capsule b = {P(5, c.y, -5), P(5, c.y, 5), 1.0f};
        QvVector4 out = P(9, 9, 9);
        EXPECT_EQ(PlGeom::CapsuleCapsule(&a, &b), c.hit);
        EXPECT_EQ(PlGeom::CapsuleCapsuleContact(&out, &a, &b), c.hit);
        EXPECT_EQ(out.x, 0.0f);
        EXPECT_NEAR(out.y, c.pushY, 1e-6f);
        EXPECT_NEAR(out.z, 0.0f, 1e-6f);
    }
}

PlGeom::Box UnitCube(QvVector4 corner) {
    return {corner, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
}

TEST(PlGeomOverlap, BoxBoxSeparatingAxes) {
    const PlGeom::Box a = UnitCube(P(0, 0, 0));
    const float s = 0.70710678f;
    // b turned 45 degrees about z, centred at (cx, 0.5, 0.5).
    auto turned = [&](float cx) {
        PlGeom::Box b = {P(cx - s, 0.5f, 0), {s, -s, 0, 0}, {s, s, 0, 0}, {0, 0, 1, 0}};
        return b;
    };
    struct Case {
        PlGeom::Box b;
        int hit;
    } cases[] = {
        {UnitCube(P(1, 0, 0)), 1},        // face to face
        {UnitCube(P(1.0002f, 0, 0)), 0},  // apart by more than 1e-4
        {UnitCube(P(0.3f, 0.9f, -0.5f)), 1},
        {turned(1.7f), 1},  // 0.5 + 0.707 reaches past 1.2
        {turned(1.75f), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlGeom::BoxBox(&a, &c.b), c.hit) << c.b.corner.x;
        EXPECT_EQ(PlGeom::BoxBox(&c.b, &a), c.hit) << c.b.corner.x;
    }
}

TEST(PlGeomOverlap, BoxSphereAndBoxCapsule) {
    const PlGeom::Box box = {P(0, 0, 0), {2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 6, 0}};
    struct SphereCase {
        QvVector4 centre;
        float radius;
        int hit;
    } spheres[] = {
        {P(1, 2, 3), 0.1f, 1},    {P(3, 2, 3), 1.0f, 1},
        {P(3.1f, 2, 3), 1.0f, 0}, {P(3, 5, 3), 1.5f, 1},  // corner edge: sqrt(2) away
        {P(3, 5, 3), 1.4f, 0},
    };
    for (const SphereCase& c : spheres) {
        const PlGeom::Sphere s = {c.centre, c.radius};
        EXPECT_EQ(PlGeom::BoxSphere(&box, &s), c.hit) << c.centre.x << "," << c.radius;
    }
    struct CapsuleCase {
        QvVector4 start, end;
        int hit;
    } capsules[] = {
        {P(-5, 2, 3), P(5, 2, 3), 1},        // through the box
        {P(2.4f, -5, 3), P(2.4f, 9, 3), 1},  // passes 0.4 beside, radius 0.5
        {P(2.6f, -5, 3), P(2.6f, 9, 3), 0},
        {P(-3, -3, 3), P(-1, -1, 3), 0},  // off the corner diagonally
    };
    for (const CapsuleCase& c : capsules) {
        const PlGeom::Capsule cap = {c.start, c.end, 0.5f};
        EXPECT_EQ(PlGeom::BoxCapsule(&box, &cap), c.hit) << c.start.x << "," << c.start.y;
    }
}

TEST(PlGeomOverlap, BoundingBoxes) {
    QvVector4 hi, lo;
    const PlGeom::Sphere s = {P(1, 2, 3), 0.5f};
    PlGeom::BoundsOfSphere(&hi, nullptr, &s);
    EXPECT_FLOAT_EQ(hi.z, 3.5f);
    PlGeom::BoundsOfSphere(nullptr, &lo, &s);
    EXPECT_FLOAT_EQ(lo.x, 0.5f);
    const PlGeom::Capsule c = {P(4, -1, 0), P(-2, 3, 1), 1.0f};
    PlGeom::BoundsOfCapsule(&hi, &lo, &c);
    EXPECT_FLOAT_EQ(hi.x, 5.0f);
    EXPECT_FLOAT_EQ(lo.x, -3.0f);
    EXPECT_FLOAT_EQ(hi.y, 4.0f);
    EXPECT_FLOAT_EQ(lo.z, -1.0f);
    const PlGeom::Box b = {P(0, 0, 0), {1, 1, 0, 0}, {-1, 1, 0, 0}, {0, 0, 2, 0}};
    PlGeom::BoundsOfBox(&hi, &lo, &b);
    EXPECT_FLOAT_EQ(hi.x, 1.0f);
    EXPECT_FLOAT_EQ(lo.x, -1.0f);
    EXPECT_FLOAT_EQ(hi.y, 2.0f);
    EXPECT_FLOAT_EQ(hi.z, 2.0f);
    const PlGeom::Hull h = geomtest::BoxHull(P(-1, -2, -3), P(1, 2, 3), true);
    PlGeom::BoundsOfHull(&hi, &lo, &h);
    EXPECT_FLOAT_EQ(lo.y, -2.0f);
    EXPECT_FLOAT_EQ(hi.z, 3.0f);
}

}  // namespace
