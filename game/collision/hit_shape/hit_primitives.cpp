// Sphere, cylinder and capsule shapes over the free tests.
#include "game/collision/hit_shape/hit_shape.h"

// Sphere.

CHitSphere::CHitSphere(float radius) : m_Radius(radius) { SShapeTransform::Update(&m_Transform); }

// The base constructor stores the pose and only marks the matrices for building, so the body has
// to finish the job.
CHitSphere::CHitSphere(float radius, const QvVector4* position, const QvQuaternion* rotation)
    : CHitShape(position, rotation), m_Radius(radius) {
    // Builds both matrices now, so the first test finds them cached instead of paying for the
    // inverse during a cast.
    SShapeTransform::Update(&m_Transform);
}

CHitSphere::CHitSphere(float radius, const QvVector4* position, const QvAngleVector* angles)
    : CHitShape(position, angles), m_Radius(radius) {
    SShapeTransform::Update(&m_Transform);
}

int CHitSphere::GetBoundingSphere(QvVector4* centre, float* radius) {
    HitTest::SphereBounds(centre, radius, m_Radius, &m_Transform);
    return 1;
}

// The null result makes RaySphere answer without filling anything, so a pre-test leaves the stored
// outcome of the last exact hit alone.
int CHitSphere::RayPreTest(const SHitRay* ray) {
    return HitTest::RaySphere(ray, m_Radius, &m_Transform, nullptr);
}

int CHitSphere::SpherePreTest(const QvVector4* centre, float radius) {
    return HitTest::SphereBound(centre, radius, m_Radius, &m_Transform);
}

// Same test as the pre-test, but with m_Result passed in. RaySphere writes it only on a hit, so
// after a miss it still holds the previous hit and the return value must be checked first.
int CHitSphere::RayTest(const SHitRay* ray) {
    return HitTest::RaySphere(ray, m_Radius, &m_Transform, &m_Result);
}

// Cylinder.

CHitCylinder::CHitCylinder(float length, float radiusX, float radiusZ) {
    Store(length, radiusX, radiusZ);
}

CHitCylinder::CHitCylinder(float length, float radiusX, float radiusZ, const QvVector4* position,
                           const QvQuaternion* rotation)
    : CHitShape(position, rotation) {
    Store(length, radiusX, radiusZ);
}

CHitCylinder::CHitCylinder(float length, float radiusX, float radiusZ, const QvVector4* position,
                           const QvAngleVector* angles)
    : CHitShape(position, angles) {
    Store(length, radiusX, radiusZ);
}

// Shared end of all three constructors. The bounding radius is derived from the dimensions only
// here, so code that changes m_Dims later must recompute it or the pre-tests will use a stale
// sphere. Length 4 with radii 1 and 1.5 gives sqrt(2 * 2 + 1.5 * 1.5) = 2.5.
void CHitCylinder::Store(float length, float radiusX, float radiusZ) {
    m_Dims = {length, radiusX, radiusZ};
    m_BoundingRadius = HitTest::CylinderBoundingRadius(&m_Dims);
    SShapeTransform::Update(&m_Transform);
}

int CHitCylinder::GetBoundingSphere(QvVector4* centre, float* radius) {
    HitTest::SphereBounds(centre, radius, m_BoundingRadius, &m_Transform);
    return 1;
}

int CHitCylinder::RayPreTest(const SHitRay* ray) {
    return HitTest::RaySphere(ray, m_BoundingRadius, &m_Transform, nullptr);
}

// Compares with the bounding sphere, not the cylinder, so 1 means only that the two may touch.
int CHitCylinder::SpherePreTest(const QvVector4* centre, float radius) {
    return HitTest::SphereBound(centre, radius, m_BoundingRadius, &m_Transform);
}

// Works from the real dimensions; the bounding radius plays no part in deciding the hit.
int CHitCylinder::RayTest(const SHitRay* ray) {
    return HitTest::RayCylinderY(ray, &m_Dims, &m_Transform, &m_Result);
}

// Capsule.

CHitCapsule::CHitCapsule(float length, float radius) { Store(length, radius); }

CHitCapsule::CHitCapsule(float length, float radius, const QvVector4* position,
                         const QvQuaternion* rotation)
    : CHitShape(position, rotation) {
    Store(length, radius);
}

CHitCapsule::CHitCapsule(float length, float radius, const QvVector4* position,
                         const QvAngleVector* angles)
    : CHitShape(position, angles) {
    Store(length, radius);
}

// The length covers the axis segment alone, and the round ends add a radius at each side. Length 4
// and radius 0.5 make a capsule 5 long with a bounding radius of 2.5.
void CHitCapsule::Store(float length, float radius) {
    m_Dims = {length, radius};
    m_BoundingRadius = HitTest::CapsuleBoundingRadius(&m_Dims);
    SShapeTransform::Update(&m_Transform);
}

int CHitCapsule::GetBoundingSphere(QvVector4* centre, float* radius) {
    HitTest::SphereBounds(centre, radius, m_BoundingRadius, &m_Transform);
    return 1;
}

int CHitCapsule::RayPreTest(const SHitRay* ray) {
    return HitTest::RaySphere(ray, m_BoundingRadius, &m_Transform, nullptr);
}

int CHitCapsule::SpherePreTest(const QvVector4* centre, float radius) {
    return HitTest::SphereBound(centre, radius, m_BoundingRadius, &m_Transform);
}

int CHitCapsule::RayTest(const SHitRay* ray) {
    return HitTest::RayCapsuleY(ray, &m_Dims, &m_Transform, &m_Result);
}
