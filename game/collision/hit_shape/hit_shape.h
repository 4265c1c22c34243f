// Posed primitive volumes that colliders test through one interface: the
// cheap bounding-sphere pre-tests, then the exact ray test, whose outcome
// the shape keeps until its next successful test.
#pragma once

#include "game/collision/hit_shape/hit_test.h"
#include "game/collision/hit_shape/shape_transform.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_vector.h"

class CHitShape {
public:
    virtual ~CHitShape() = default;

    // Centre (the posed origin) and bounding radius; answers 1.
    virtual int GetBoundingSphere(QvVector4* centre, float* radius) = 0;
    // The ray against the bounding sphere; no result.
    virtual int RayPreTest(const SHitRay* ray) = 0;
    virtual int SpherePreTest(const QvVector4* centre, float radius) = 0;
    // The exact test; a hit fills the shape's result.
    virtual int RayTest(const SHitRay* ray) = 0;

    // Each setter poses the shape and rebuilds its matrices at once.
    void SetPosition(const QvVector4* position);
    void SetRotation(const QvQuaternion* rotation);
    void SetAngles(const QvAngleVector* angles);

    void GetPosition(QvVector4* out) const { *out = m_Transform.m_Position; }
    void GetRotation(QvQuaternion* out) const { *out = m_Transform.m_Rotation; }
    // The rotation as Y*X*Z Euler angles.
    void GetAngles(QvAngleVector* out) const;
    void GetHitResult(SHitResult* out) const { *out = m_Result; }
    void GetHitPoint(QvVector4* out) const { *out = m_Result.point; }
    void GetHitNormal(QvVector4* out) const { *out = m_Result.normal; }

    SShapeTransform* GetTransform() { return &m_Transform; }

protected:
    // At the origin with no rotation.
    CHitShape();
    CHitShape(const QvVector4* position, const QvQuaternion* rotation);
    CHitShape(const QvVector4* position, const QvAngleVector* angles);

    SShapeTransform m_Transform;
    SHitResult m_Result;
};

class CHitSphere : public CHitShape {
public:
    explicit CHitSphere(float radius);
    CHitSphere(float radius, const QvVector4* position, const QvQuaternion* rotation);
    CHitSphere(float radius, const QvVector4* position, const QvAngleVector* angles);

    int GetBoundingSphere(QvVector4* centre, float* radius) override;
    int RayPreTest(const SHitRay* ray) override;
    int SpherePreTest(const QvVector4* centre, float radius) override;
    int RayTest(const SHitRay* ray) override;

private:
    float m_Radius;
};

// An elliptic cylinder along local Y with flat caps.
class CHitCylinder : public CHitShape {
public:
    CHitCylinder(float length, float radiusX, float radiusZ);
    CHitCylinder(float length, float radiusX, float radiusZ, const QvVector4* position,
                 const QvQuaternion* rotation);
    CHitCylinder(float length, float radiusX, float radiusZ, const QvVector4* position,
                 const QvAngleVector* angles);

    int GetBoundingSphere(QvVector4* centre, float* radius) override;
    int RayPreTest(const SHitRay* ray) override;
    int SpherePreTest(const QvVector4* centre, float radius) override;
    int RayTest(const SHitRay* ray) override;

private:
    void Store(float length, float radiusX, float radiusZ);

    HitTest::CylinderDims m_Dims;
    float m_BoundingRadius;
};

// A capsule whose axis segment runs along local Y.
class CHitCapsule : public CHitShape {
public:
    CHitCapsule(float length, float radius);
    CHitCapsule(float length, float radius, const QvVector4* position,
                const QvQuaternion* rotation);
    CHitCapsule(float length, float radius, const QvVector4* position, const QvAngleVector* angles);

    int GetBoundingSphere(QvVector4* centre, float* radius) override;
    int RayPreTest(const SHitRay* ray) override;
    int SpherePreTest(const QvVector4* centre, float radius) override;
    int RayTest(const SHitRay* ray) override;

private:
    void Store(float length, float radius);

    HitTest::CapsuleDims m_Dims;
    float m_BoundingRadius;
};
