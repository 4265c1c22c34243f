// Primitive hit shapes: the exact ray tests, the bounding pre-tests, the
// sphere tests and the pose states.
#include "game/collision/hit_shape/hit_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/collision/hit_shape/hit_test.h"
#include "graphics/lib/math/qv_rotation_convert.h"

namespace {

// The w is 1 for directions and normals too, not just for points.
QvVector4 ShapePoint(float x, float y, float z) { return {x, y, z, 1.0f}; }

// Only x, y and z are compared; w is not checked, so points and normals can share this helper.
void ExpectNear(const QvVector4& want, const QvVector4& got, float eps, const std::string& what) {
    EXPECT_NEAR(want.x, got.x, eps) << what;
    EXPECT_NEAR(want.y, got.y, eps) << what;
    EXPECT_NEAR(want.z, got.z, eps) << what;
}

enum class ShapeKind { Sphere, Cylinder, Capsule };

// The dimensions depend on the kind: a sphere takes its radius in a; a cylinder its length, x
// radius and z radius; a capsule its length and radius. Values a kind has no use for are ignored.
std::unique_ptr<CHitShape> MakeShape(ShapeKind kind, float a, float b, float c) {
    switch (kind) {
        case ShapeKind::Sphere:
            return std::make_unique<CHitSphere>(a);
        case ShapeKind::Cylinder:
            return std::make_unique<CHitCylinder>(a, b, c);
        case ShapeKind::Capsule:
            return std::make_unique<CHitCapsule>(a, b);
    }
    // Reached only by a value outside the enumeration, since each kind returns above.
    return nullptr;
}

// For a miss, point and normal are left empty and never compared.
struct ShapeRayCase {
    const char* name;
    ShapeKind kind;
    float dims[3];
    QvVector4 origin, direction;
    int hit;
    QvVector4 point, normal;
};

// Sphere of radius 1; cylinder of length 4 and radii 1, 1 (or 2, 1);
// capsule of length 4 and radius 1; all at the origin.
const ShapeRayCase kRayCases[] = {
    {"sphere from outside",
     ShapeKind::Sphere,
     {1, 0, 0},
     ShapePoint(0, 0, 5),
     ShapePoint(0, 0, -1),
     1,
     ShapePoint(0, 0, 1),
     ShapePoint(0, 0, 1)},
    {"sphere behind the origin", ShapeKind::Sphere, {1, 0, 0}, ShapePoint(0, 0, 5), ShapePoint(0, 0, 1), 0, {}, {}},
    {"sphere from inside", ShapeKind::Sphere, {1, 0, 0}, ShapePoint(0, 0, 0.5f), ShapePoint(0, 0, -1), 0, {}, {}},
    {"sphere from its surface", ShapeKind::Sphere, {1, 0, 0}, ShapePoint(0, 0, 1), ShapePoint(0, 0, -1), 0, {}, {}},
    {"cylinder side",
     ShapeKind::Cylinder,
     {4, 1, 1},
     ShapePoint(5, 0, 0),
     ShapePoint(-1, 0, 0),
     1,
     ShapePoint(1, 0, 0),
     ShapePoint(1, 0, 0)},
    {"cylinder side just below the top",
     ShapeKind::Cylinder,
     {4, 1, 1},
     ShapePoint(5, 1.99f, 0),
     ShapePoint(-1, 0, 0),
     1,
     ShapePoint(1, 1.99f, 0),
     ShapePoint(1, 0, 0)},
    {"cylinder side at exactly +L/2",
     ShapeKind::Cylinder,
     {4, 1, 1},
     ShapePoint(5, 2, 0),
     ShapePoint(-1, 0, 0),
     0,
     {},
     {}},
    {"cylinder side at exactly -L/2",
     ShapeKind::Cylinder,
     {4, 1, 1},
     ShapePoint(5, -2, 0),
     ShapePoint(-1, 0, 0),
     0,
     {},
     {}},
    {"cylinder from inside", ShapeKind::Cylinder, {4, 1, 1}, ShapePoint(0.5f, 0, 0), ShapePoint(1, 0, 0), 0, {}, {}},
    {"cylinder top cap along the axis",
     ShapeKind::Cylinder,
     {4, 1, 1},
     ShapePoint(0, 10, 0),
     ShapePoint(0, -1, 0),
     1,
     ShapePoint(0, 2, 0),
     ShapePoint(0, 1, 0)},
    {"cylinder bottom cap",
     ShapeKind::Cylinder,
     {4, 1, 1},
     ShapePoint(0.5f, -10, 0),
     ShapePoint(0, 1, 0),
     1,
     ShapePoint(0.5f, -2, 0),
     ShapePoint(0, -1, 0)},
    {"elliptic side across the wide radius",
     ShapeKind::Cylinder,
     {4, 2, 1},
     ShapePoint(5, 0, 0),
     ShapePoint(-1, 0, 0),
     1,
     ShapePoint(2, 0, 0),
     ShapePoint(1, 0, 0)},
    {"elliptic side across the narrow radius",
     ShapeKind::Cylinder,
     {4, 2, 1},
     ShapePoint(0, 0, 5),
     ShapePoint(0, 0, -1),
     1,
     ShapePoint(0, 0, 1),
     ShapePoint(0, 0, 1)},
    {"elliptic cap inside the wide radius",
     ShapeKind::Cylinder,
     {4, 2, 1},
     ShapePoint(1.5f, 10, 0),
     ShapePoint(0, -1, 0),
     1,
     ShapePoint(1.5f, 2, 0),
     ShapePoint(0, 1, 0)},
    {"elliptic cap outside the narrow radius",
     ShapeKind::Cylinder,
     {4, 2, 1},
     ShapePoint(0, 10, 1.1f),
     ShapePoint(0, -1, 0),
     0,
     {},
     {}},
    {"cylinder with zero z radius", ShapeKind::Cylinder, {4, 1, 0}, ShapePoint(5, 0, 0), ShapePoint(-1, 0, 0), 0, {}, {}},
    {"capsule side", ShapeKind::Capsule, {4, 1, 0}, ShapePoint(5, 0, 0), ShapePoint(-1, 0, 0), 1, ShapePoint(1, 0, 0), ShapePoint(1, 0, 0)},
    {"capsule end grazed: the line's point nearest the end centre",
     ShapeKind::Capsule,
     {4, 1, 0},
     ShapePoint(5, 2.5f, 0),
     ShapePoint(-1, 0, 0),
     1,
     ShapePoint(0, 2.5f, 0),
     ShapePoint(0, 1, 0)},
    {"capsule lower end",
     ShapeKind::Capsule,
     {4, 1, 0},
     ShapePoint(5, -2.5f, 0),
     ShapePoint(-1, 0, 0),
     1,
     ShapePoint(0, -2.5f, 0),
     ShapePoint(0, -1, 0)},
    {"capsule along its axis: the end centre itself",
     ShapeKind::Capsule,
     {4, 1, 0},
     ShapePoint(0, 10, 0),
     ShapePoint(0, -1, 0),
     1,
     ShapePoint(0, 2, 0),
     ShapePoint(0, 0, 0)},
    {"capsule from inside towards an end ahead",
     ShapeKind::Capsule,
     {4, 1, 0},
     ShapePoint(0.5f, 0, 0),
     ShapePoint(0, 1, 0),
     1,
     ShapePoint(0.5f, 2, 0),
     ShapePoint(1, 0, 0)},
    {"capsule passed beside", ShapeKind::Capsule, {4, 1, 0}, ShapePoint(5, 0, 0), ShapePoint(0, 0, 1), 0, {}, {}},
    {"capsule beyond the end radius",
     ShapeKind::Capsule,
     {4, 1, 0},
     ShapePoint(5, 3.1f, 0),
     ShapePoint(-1, 0, 0),
     0,
     {},
     {}},
};

// Length 4 puts the ends at y = -2 and 2. A cylinder's side is hit at 1.99 but not at exactly 2. A
// capsule's end reports the line's point nearest the end centre, not the surface: at y = 2.5 the
// nearest point to (0, 2, 0) is (0, 2.5, 0), and the offset (0, 0.5, 0) gives the normal (0, 1,
// 0). Along the axis that offset is zero, and so is the normal. At y = 3.1 the offset 1.1 exceeds
// the radius and the ray misses.
TEST(HitShapeRay, Table) {
    for (const ShapeRayCase& c : kRayCases) {
        auto shape = MakeShape(c.kind, c.dims[0], c.dims[1], c.dims[2]);
        const SHitRay ray = {c.origin, c.direction};
        // An assertion rather than an expectation, because after a wrong answer the stored result
        // would not belong to this ray.
        ASSERT_EQ(c.hit, shape->RayTest(&ray)) << c.name;
        // A miss has no result to compare; the shape was created for this case and has no earlier
        // hit either.
        if (!c.hit) continue;
        SHitResult r;
        shape->GetHitResult(&r);
        EXPECT_EQ(1, r.hit) << c.name;
        EXPECT_EQ(0, r.attribute) << c.name;
        // A primitive is not made of elements or triangles, so both indices stay at -1.
        EXPECT_EQ(-1, r.element) << c.name;
        EXPECT_EQ(-1, r.triangle) << c.name;
        ExpectNear(c.point, r.point, 1e-5f, std::string(c.name) + ": point");
        ExpectNear(c.normal, r.normal, 1e-5f, std::string(c.name) + ": normal");
        // The shapes have no pose, so the centre is the origin exactly and the tolerance can be 0.
        ExpectNear(ShapePoint(0, 0, 0), r.boundingCentre, 0.0f, std::string(c.name) + ": centre");
    }
}

// A miss does not clear the stored hit. The downward ray stores (0, 1, 0), the upward one misses,
// and the getters still return the first ray's values. A caller must therefore go by the return
// value of RayTest before reading a point or normal.
TEST(HitShapeRay, FailedTestKeepsTheLastResult) {
    CHitSphere sphere(1.0f);
    const SHitRay hit = {ShapePoint(0, 5, 0), ShapePoint(0, -1, 0)}, miss = {ShapePoint(0, 5, 0), ShapePoint(0, 1, 0)};
    ASSERT_EQ(1, sphere.RayTest(&hit));
    ASSERT_EQ(0, sphere.RayTest(&miss));
    QvVector4 point, normal;
    sphere.GetHitPoint(&point);
    sphere.GetHitNormal(&normal);
    ExpectNear(ShapePoint(0, 1, 0), point, 1e-6f, "point");
    ExpectNear(ShapePoint(0, 1, 0), normal, 1e-6f, "normal");
}

TEST(HitShapeBounds, RadiiAndPreTests) {
    const QvVector4 at = ShapePoint(10, 0, 0);
    // The typed null selects the quaternion form of the constructor with no rotation given.
    CHitCylinder cylinder(4.0f, 1.0f, 1.5f, &at, static_cast<const QvQuaternion*>(nullptr));
    CHitCapsule capsule(4.0f, 1.0f);
    QvVector4 centre;
    float radius;
    EXPECT_EQ(1, cylinder.GetBoundingSphere(&centre, &radius));
    // The sphere must reach the rim of a cap: half the length is 2 and the larger radius 1.5, so
    // the radius is sqrt(2 * 2 + 1.5 * 1.5) = 2.5.
    EXPECT_FLOAT_EQ(std::sqrt(4.0f + 2.25f), radius);
    ExpectNear(at, centre, 0.0f, "posed centre");
    capsule.GetBoundingSphere(&centre, &radius);
    // For a capsule the farthest point is the tip of an end: half the length plus the radius, 2 +
    // 1 = 3.
    EXPECT_FLOAT_EQ(3.0f, radius);

    // From inside the bounding sphere but outside the volume: the exact test
    // hits, the pre-test cannot.
    const SHitRay inside = {ShapePoint(1.5f, 0, 0), ShapePoint(-1, 0, 0)};
    // The start is 1.5 from the centre: within the bounding radius of 3, yet outside the capsule's
    // radius of 1. A 0 from the pre-test is thus no proof of a miss when the ray starts inside the
    // bounding sphere.
    EXPECT_EQ(0, capsule.RayPreTest(&inside));
    EXPECT_EQ(1, capsule.RayTest(&inside));
    // Starting at 5, beyond the bounding radius of 3, the same direction passes the pre-test.
    const SHitRay outside = {ShapePoint(5, 0, 0), ShapePoint(-1, 0, 0)};
    EXPECT_EQ(1, capsule.RayPreTest(&outside));
}

// Two spheres that only touch do not count: radii 1 and 2 at distance 3 give 0, at 2.999 they give
// 1. The capsule test below treats the same contact as a hit, so the two comparisons must not be
// unified.
TEST(HitShapeSphere, StrictBoundInclusiveCapsule) {
    CHitSphere sphere(1.0f);
    const QvVector4 touching = ShapePoint(3, 0, 0), overlapping = ShapePoint(2.999f, 0, 0);
    EXPECT_EQ(0, sphere.SpherePreTest(&touching, 2.0f));
    EXPECT_EQ(1, sphere.SpherePreTest(&overlapping, 2.0f));

    const HitTest::CapsuleDims capsule = {4.0f, 1.0f};
    // The distance is taken to the segment between the end centres at y = -2 and 2. For (0, 5, 0)
    // it is 5 - 2 = 3, equal to 1 + 2, so it hits; for (0, -5.01, 0) it is 3.01 and misses. The
    // centre (0, 1.5, 2.5) lies beside the segment at 2.5, equal to 1 + 1.5.
    struct {
        QvVector4 centre;
        float radius;
        int want;
    } const cases[] = {
        {ShapePoint(3, 0, 0), 2.0f, 1},                              // exactly r + s from the axis
        {ShapePoint(3.01f, 0, 0), 2.0f, 0},  {ShapePoint(0, 5, 0), 2.0f, 1},  // exactly r + s beyond the upper end
        {ShapePoint(0, -5.01f, 0), 2.0f, 0}, {ShapePoint(0, 1.5f, 2.5f), 1.5f, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.want, HitTest::SphereCapsuleY(&c.centre, c.radius, &capsule, nullptr))
            << c.centre.x << " " << c.centre.y;
        // Swapping x and y turns the capsule along Y into the one along X, so the same answers
        // hold: (0, 5, 0) becomes (5, 0, 0), again 3 beyond an end centre.
        const QvVector4 alongX = ShapePoint(c.centre.y, c.centre.x, c.centre.z);
        EXPECT_EQ(c.want, HitTest::SphereCapsuleX(&alongX, c.radius, &capsule, nullptr));
    }
}

// A posed shape's hit equals the unposed hit carried to the world by hand.
TEST(HitShapePose, PosedHitIsTheLocalHitCarriedOut) {
    const QvVector4 position = ShapePoint(3, -4, 5);
    const QvAngleVector angles = {0x1000, 0x2800, -0x0900};
    QvQuaternion q;
    qvQuatFromEuler(&q, &angles);
    // Carries a local vector to the world: rotate first, then add the position. Directions and
    // normals are only rotated, since moving a shape does not change where they point.
    const auto out = [&](const QvVector4& v, bool point) {
        QvVector4 r;
        const QvVector in = {v.x, v.y, v.z};
        qvQuatRotateVector(&r, &q, &in);
        if (point) r = {r.x + position.x, r.y + position.y, r.z + position.z, 1.0f};
        return r;
    };
    // The third ray runs at y = 2.4. That is above the sphere's radius of 1.5 and the cylinder's
    // end at 2, but only 0.4 from the capsule's end centre.
    const SHitRay local[] = {
        {ShapePoint(5, 0.5f, 0.3f), ShapePoint(-1, 0, 0)},   // side
        {ShapePoint(0.3f, 10, 0.2f), ShapePoint(0, -1, 0)},  // top cap / capsule end
        {ShapePoint(4, 2.4f, 0), ShapePoint(-1, 0, 0)},      // beyond the side: sphere miss, capsule end
    };
    for (ShapeKind kind : {ShapeKind::Sphere, ShapeKind::Cylinder, ShapeKind::Capsule}) {
        for (const SHitRay& l : local) {
            // The first value is the radius of 1.5 for the sphere and the length of 4 for the
            // other two. The 0.8 is used only by the cylinder, whose unequal radii make a wrong
            // rotation about its axis show.
            auto flat = MakeShape(kind, kind == ShapeKind::Sphere ? 1.5f : 4.0f, 1.0f, 0.8f);
            auto posed = MakeShape(kind, kind == ShapeKind::Sphere ? 1.5f : 4.0f, 1.0f, 0.8f);
            posed->SetPosition(&position);
            posed->SetAngles(&angles);
            // Shape and ray are moved by the same pose, so their relative position is unchanged
            // and the posed shape must answer as the unposed one does.
            const SHitRay world = {out(l.origin, true), out(l.direction, false)};
            const int want = flat->RayTest(&l);
            ASSERT_EQ(want, posed->RayTest(&world)) << int(kind);
            // The expected answer comes from the unposed shape instead of a table, so agreeing on
            // a miss is a pass too, with nothing further to compare.
            if (!want) continue;
            SHitResult a, b;
            flat->GetHitResult(&a);
            posed->GetHitResult(&b);
            ExpectNear(out(a.point, true), b.point, 1e-4f, "point");
            ExpectNear(out(a.normal, false), b.normal, 1e-4f, "normal");
            // The shapes are centred on their local origin, so in the world the bounding centre is
            // the pose's position.
            ExpectNear(position, b.boundingCentre, 1e-5f, "centre");
            // A rotation and a move leave the radius alone, which allows an exact comparison.
            EXPECT_EQ(a.boundingRadius, b.boundingRadius);
        }
    }
}

// The flags tell whether the matrices match the pose: 2 means they are built at the next use, 1
// that they are built and reused, 4 that they are rebuilt at each use, and 0 that the pose is not
// applied. The steps build on each other, since one transform is carried through all of them.
TEST(ShapeTransform, FlagStates) {
    SShapeTransform t;
    const QvVector4 away = ShapePoint(10, 0, 0);
    SShapeTransform::Init(&t, &away);
    EXPECT_EQ(2u, t.m_Flags);
    // Update reports whether there is a pose to apply: 1 here, where it also turns 2 into 1, and 0
    // for a null transform or flags 0.
    EXPECT_EQ(1, SShapeTransform::Update(&t));
    EXPECT_EQ(1u, t.m_Flags);
    EXPECT_EQ(0, SShapeTransform::Update(nullptr));

    // Flags 0: tested in world coordinates around the world origin.
    t.m_Flags = 0;
    EXPECT_EQ(0, SShapeTransform::Update(&t));
    const SHitRay ray = {ShapePoint(0, 0, 5), ShapePoint(0, 0, -1)};
    SHitResult r;
    // The transform still holds the position (10, 0, 0), yet the sphere is hit at the world
    // origin, so flags 0 really bypasses the pose.
    ASSERT_EQ(1, HitTest::RaySphere(&ray, 1.0f, &t, &r));
    ExpectNear(ShapePoint(0, 0, 1), r.point, 1e-6f, "flags 0");
    ExpectNear(ShapePoint(0, 0, 0), r.boundingCentre, 0.0f, "flags 0 centre");

    // Cached: a pose written directly is not seen until the owner marks it.
    SShapeTransform::Init(&t);
    SShapeTransform::Update(&t);
    t.m_Position = away;
    const SHitRay towardsAway = {ShapePoint(10, 0, 5), ShapePoint(0, 0, -1)};
    // The matrices were built for the origin before m_Position was written, so the sphere is still
    // tested there and a ray at x = 10 misses. Once MarkMoved has set the flags back to 2, the
    // same ray hits.
    EXPECT_EQ(0, HitTest::RaySphere(&towardsAway, 1.0f, &t, nullptr));
    SShapeTransform::MarkMoved(&t);
    EXPECT_EQ(2u, t.m_Flags);
    EXPECT_EQ(1, HitTest::RaySphere(&towardsAway, 1.0f, &t, nullptr));

    // Bit 2 survives the owner's setter; the matrices follow every move.
    t.m_Flags = SShapeTransform::kRebuildAlways;
    t.m_Position = ShapePoint(-7, 0, 0);
    // MarkMoved would leave 2 on a cached transform; with kRebuildAlways set it must keep 4.
    SShapeTransform::MarkMoved(&t);
    EXPECT_EQ(4u, t.m_Flags);
    const SHitRay towardsMinus7 = {ShapePoint(-7, 0, 5), ShapePoint(0, 0, -1)};
    EXPECT_EQ(1, HitTest::RaySphere(&towardsMinus7, 1.0f, &t, nullptr));
    t.m_Position = ShapePoint(20, 0, 0);
    SShapeTransform::MarkMoved(&t);
    // The ray that hit at x = -7 misses after the move to 20, and neither the test nor the mark
    // has changed the flags.
    EXPECT_EQ(0, HitTest::RaySphere(&towardsMinus7, 1.0f, &t, nullptr));
    EXPECT_EQ(4u, t.m_Flags);
    // Set leaves the state "build at next use".
    SShapeTransform::Set(&t, &away, static_cast<const QvQuaternion*>(nullptr));
    EXPECT_EQ(2u, t.m_Flags);
}

// The angles read back need not equal those that were set, because they are expressed in another
// order of rotation. The test therefore compares the rotations they stand for.
TEST(HitShapePose, AnglesReadBackInTheirOrder) {
    CHitCapsule capsule(2.0f, 0.5f);
    const QvAngleVector angles = {0x0800, 0x1000, 0x0400};
    capsule.SetAngles(&angles);
    QvAngleVector got;
    capsule.GetAngles(&got);
    QvQuaternion rotation, expected;
    capsule.GetRotation(&rotation);
    // The absolute value of the dot product is compared with 1 because q and -q are the same
    // rotation.
    qvQuatFromEulerYXZ(&expected, &got);
    // The angles read back rebuild the same rotation in the Y*X*Z order.
    EXPECT_NEAR(std::fabs(qvQuatDot(&rotation, &expected)), 1.0f, 1e-4f);
}

// The tube has length 4 along x, so its side covers x from -2 to 2, and it has no ends. A ray at x
// = 0.5 hits the side, and one at x = 2.5 passes beyond it.
TEST(HitTestTube, OpenAlongX) {
    const HitTest::TubeDims tube = {4.0f, 1.0f, 1.0f};
    SHitResult r;
    const SHitRay side = {ShapePoint(0.5f, 5, 0), ShapePoint(0, -1, 0)};
    ASSERT_EQ(1, HitTest::RayTubeX(&side, &tube, nullptr, &r));
    ExpectNear(ShapePoint(0.5f, 1, 0), r.point, 1e-6f, "tube side");
    ExpectNear(ShapePoint(0, 1, 0), r.normal, 1e-6f, "tube normal");
    // A ray down the middle never meets the side; with closed ends it would have hit one at x = 2.
    const SHitRay alongAxis = {ShapePoint(10, 0, 0), ShapePoint(-1, 0, 0)};
    EXPECT_EQ(0, HitTest::RayTubeX(&alongAxis, &tube, nullptr, &r));  // no caps
    const SHitRay beyond = {ShapePoint(2.5f, 5, 0), ShapePoint(0, -1, 0)};
    EXPECT_EQ(0, HitTest::RayTubeX(&beyond, &tube, nullptr, nullptr));
}

}  // namespace
