// Gun-hit colliders over one embedded primitive shape. They keep only the
// last delivered hit (a flag and the shot's query); the hit point and normal
// are those of the shape's last successful ray test.
#pragma once

#include <cstdint>

#include "game/collision/hit_mgr/hit_collider.h"
#include "game/collision/hit_shape/hit_shape.h"

// Gives the sphere, cylinder and capsule colliders a common base that works through m_Shape, while
// each derived class holds its shape by value. The private constructors build that shape from the
// Create arguments and then point m_Shape at it, so tests and code tables are written once.
// Because the pointer leads into the object itself, a collider must stay at its address: a copy
// would still refer to the first one's shape.
class CHitShapeCollider : public CHitCollider {
public:
    int32_t GetOwner() override { return m_OwnerId; }
    int OnRegister() override { return 0; }
    // Deletes the collider.
    int OnUnregister() override;
    // 0 without a query or for a mode other than 0.
    int RayTest(const SHitRay* ray, const SHitQuery* query, SHitResult* result) override;
    int PreTest(const SHitRay* ray) override;
    int BoundTest(const QvVector4* centre, float radius) override;
    int Set(int32_t code, SCollExchange* record) override;
    int Get(int32_t code, SCollExchange* record) override;

    // The shape belongs to the collider, so the pointer ends with it and must not be deleted.
    CHitShape* GetShape() { return m_Shape; }

protected:
    CHitShapeCollider();

    int32_t m_OwnerId;
    int32_t m_Kind = 0;
    // Raised by Set 0 and dropped by Set 2.
    int32_t m_HitFlag = 0;
    int32_t m_Extra = 0;  // only construction and Set 2 write it
    CHitShape* m_Shape = nullptr;
    // The query of the last Set 0, meaningful only while m_HitFlag is set.
    SHitQuery m_Query = {};
};

class CHitSphereCollider : public CHitShapeCollider {
public:
    static CHitSphereCollider* Create(float radius);
    static CHitSphereCollider* Create(float radius, const QvVector4* position,
                                      const QvAngleVector* angles);
    static CHitSphereCollider* Create(float radius, const QvVector4* position,
                                      const QvQuaternion* rotation);

private:
    // One template serves all the Create overloads; they pass only floats and pointers, so taking
    // them by value is enough.
    template <class... Args>
    explicit CHitSphereCollider(Args... args) : m_Sphere(args...) {
        // The base is constructed before m_Sphere exists, so the pointer is set here in the body.
        m_Shape = &m_Sphere;
    }
    CHitSphere m_Sphere;
};

class CHitCylinderCollider : public CHitShapeCollider {
public:
    static CHitCylinderCollider* Create(float length, float radiusX, float radiusZ);
    static CHitCylinderCollider* Create(float length, float radiusX, float radiusZ,
                                        const QvVector4* position, const QvAngleVector* angles);
    static CHitCylinderCollider* Create(float length, float radiusX, float radiusZ,
                                        const QvVector4* position, const QvQuaternion* rotation);

private:
    template <class... Args>
    explicit CHitCylinderCollider(Args... args) : m_Cylinder(args...) {
        m_Shape = &m_Cylinder;
    }
    CHitCylinder m_Cylinder;
};

class CHitCapsuleCollider : public CHitShapeCollider {
public:
    static CHitCapsuleCollider* Create(float length, float radius);
    static CHitCapsuleCollider* Create(float length, float radius, const QvVector4* position,
                                       const QvAngleVector* angles);
    static CHitCapsuleCollider* Create(float length, float radius, const QvVector4* position,
                                       const QvQuaternion* rotation);

private:
    template <class... Args>
    explicit CHitCapsuleCollider(Args... args) : m_Capsule(args...) {
        m_Shape = &m_Capsule;
    }
    CHitCapsule m_Capsule;
};
