// Stage collision: five lists of mesh colliders (mask bits 1, 2, 4, 8, 16)
// and the segment, ray and ground queries characters and cameras run over
// any combination of them.
#pragma once

#include <cstdint>

#include "game/collision/collider/coll_obj.h"
#include "game/collision/hit_mesh/hit_mesh.h"
#include "game/collision/hit_mgr/hit_collider.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_quaternion.h"

class HyCamera;
class HyScreen;

// Start a, end b.
struct SCollSegment {
    QvVector4 a, b;
};

namespace CCollMgr {

// A mesh collider of the stage lists. Every test writes its own result (in
// the mesh's local frame) on a hit; the Hit slots copy it out with the point
// and normal carried to the world.
class Collider : public virtual CCollObj {
public:
    int32_t GetOwner() override { return m_OwnerId; }
    int OnRegister() override { return 0; }
    // Deletes the collider.
    int OnUnregister() override;

    virtual int TestSegment(const SCollSegment* segment);
    virtual int HitSegment(const SCollSegment* segment, SHitResult* result);
    virtual int TestRay(const SHitRay* ray);
    virtual int HitRay(const SHitRay* ray, SHitResult* result);
    virtual int TestRayBack(const SHitRay* ray);
    virtual int HitRayBack(const SHitRay* ray, SHitResult* result);
    // The mesh vertex farthest along the direction, in the world.
    virtual int Support(const QvVector4* point, const QvVector4* direction, QvVector4* out);
    virtual int GetPosition(QvVector4* out);
    virtual int SetPosition(const QvVector4* position);
    virtual int GetRotation(QvQuaternion* out);
    virtual int SetRotation(const QvQuaternion* rotation);
    // Set 0: user value = record value. Get: 0 point, 1 normal (own result,
    // local), 2 attribute low byte, 3 zero, 4 elements, 5 triangles, 7 user
    // value; others answer 0.
    virtual int Set(int32_t code, SCollExchange* record);
    virtual int Get(int32_t code, SCollExchange* record);

    void SetPositionXYZ(float x, float y, float z);
    void SetAngles(const QvAngleVector* angles);
    QvVector4* GetPositionPtr() { return &m_Pose.m_Position; }
    QvQuaternion* GetRotationPtr() { return &m_Pose.m_Rotation; }
    void GetAngles(QvAngleVector* out) const;

protected:
    explicit Collider(SHitMesh* mesh);
    // A new owner id over the other's hit data and pose; result and user
    // value cleared.
    Collider(const Collider& other);
    enum class Test { Segment, Ray, RayBack };
    // The mesh test of the family into the own result.
    virtual int Run(Test test, const QvVector4* a, const QvVector4* b) = 0;
    int Hit(Test test, const QvVector4* a, const QvVector4* b, SHitResult* result);

    int32_t m_OwnerId;
    SHitMesh* m_Mesh;
    SHitResult m_Result{};
    SShapeTransform m_Pose;
    int32_t m_UserValue = 0;
};

// First-hit mesh tests.
class FirstCollider : public Collider {
public:
    // The block (`size` bytes) is checked and relocated once; null when it
    // is refused, the bank item or its payload is missing, or allocation
    // fails.
    static FirstCollider* Create(void* data, uint32_t size);
    static FirstCollider* CreateFromBank(int32_t bank, int32_t item);
    // mesh: a block that passed HitMesh::Prepare.
    explicit FirstCollider(SHitMesh* mesh) : Collider(mesh) {}
    FirstCollider(const FirstCollider& other) = default;

protected:
    int Run(Test test, const QvVector4* a, const QvVector4* b) override;
};

// Nearest-hit mesh tests (the ones the game creates).
class NearestCollider : public FirstCollider {
public:
    static NearestCollider* Create(void* data, uint32_t size);
    static NearestCollider* CreateFromBank(int32_t bank, int32_t item);
    explicit NearestCollider(SHitMesh* mesh) : FirstCollider(mesh) {}
    NearestCollider(const NearestCollider& other) = default;

protected:
    int Run(Test test, const QvVector4* a, const QvVector4* b) override;
};

// Appends to every list of the mask, in bit order; no duplicate check.
void Add(uint32_t mask, Collider* collider);
// Removes every entry with the collider's owner id from the mask's lists.
void Remove(uint32_t mask, Collider* collider);
// Empties the mask's lists and deletes each distinct collider they held
// once (OnUnregister); a deleted collider leaves the other lists too.
void RemoveAll(uint32_t mask);
// Colliders in list `bit` (1, 2, 4, 8 or 16); 0 for other values.
int32_t Count(uint32_t bit);
// Module hooks: Create does nothing; Destroy is RemoveAll(31).
void Create();
void Destroy();

// Any-hit queries: each selected list stops at its first hit.
int AnySegment(uint32_t mask, const SCollSegment* segment);
int AnyRay(uint32_t mask, const SHitRay* ray);
int AnyRayBack(uint32_t mask, const SHitRay* ray);
// Nearest hit from the query's first point over the selected lists (the
// first among equal distances); the result (and collider) untouched on 0.
int NearestSegment(uint32_t mask, const SCollSegment* segment, SHitResult* result);
int NearestSegmentEx(uint32_t mask, const SCollSegment* segment, SHitResult* result,
                     Collider** collider);
int NearestRay(uint32_t mask, const SHitRay* ray, SHitResult* result);
int NearestRayEx(uint32_t mask, const SHitRay* ray, SHitResult* result, Collider** collider);
int NearestRayBack(uint32_t mask, const SHitRay* ray, SHitResult* result);

// Ground under (or over) a point over lists 1 and 2. Flags: 1 probe down,
// 2 probe up (floors facing up, from below), 8 prefer the up hit unless 4,
// 16 fall back to the plane y = 0 with normal (0, 1, 0).
int GroundProbe(const QvVector4* point, QvVector4* outPoint, QvVector4* outNormal,
                uint32_t flags);

// The ray through screen pixel (sx, sy), as Camera::ScreenRay.
int ScreenRay(QvVector4* point, QvVector4* direction, float sx, float sy, const HyScreen* screen,
              HyCamera* camera);

}  // namespace CCollMgr

namespace CollQuery {

int SetUserValue(CCollMgr::Collider* collider, int32_t value);
int GetUserValue(CCollMgr::Collider* collider, int32_t* value);
int GetLastAttribute(CCollMgr::Collider* collider, int32_t* attribute);
int GetCollCode3(CCollMgr::Collider* collider, int32_t* value);
int GetMeshElementCount(CCollMgr::Collider* collider, int32_t* count);
int GetMeshTriangleCount(CCollMgr::Collider* collider, int32_t* count);
int GetCollCode6(CCollMgr::Collider* collider, int32_t* value);

}  // namespace CollQuery
