// Gun-hit colliders over hit meshes. They keep every hit delivered in the
// frame as a hit entry (a copy of the shot's query and the world-space
// result) until Set code 2 empties the list.
#pragma once

#include <cstdint>

#include "game/collision/hit_mesh/hit_mesh.h"
#include "game/collision/hit_mgr/coll_list.h"
#include "game/collision/hit_mgr/hit_collider.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_quaternion.h"

struct SHitEntry {
    static constexpr uint32_t kHasQuery = 0x1;
    static constexpr uint32_t kHasResult = 0x2;

    uint32_t flags;
    SHitQuery query;    // all zero without one
    SHitResult result;  // all zero without one
};

// First-hit tests (RayFirst, RayFirstBack).
class CHitMeshCollider : public CHitCollider {
public:
    // The block (`size` bytes) is checked and relocated once before first
    // use; null when it is refused or allocation fails.
    static CHitMeshCollider* Create(void* data, uint32_t size);
    // The payload of raw data-bank item (bank, item); null when the item or
    // its payload is missing or the block is refused.
    static CHitMeshCollider* CreateFromBank(int32_t bank, int32_t item);
    ~CHitMeshCollider() override = default;

    int32_t GetOwner() override { return m_OwnerId; }
    int OnRegister() override { return 0; }
    // Deletes the collider.
    int OnUnregister() override;
    // 0 without a query; mode 0 front hits, 1 hits from behind, others 0.
    // The result comes out in world space.
    int RayTest(const SHitRay* ray, const SHitQuery* query, SHitResult* result) override;
    int PreTest(const SHitRay* ray) override;
    int BoundTest(const QvVector4* centre, float radius) override;
    int Set(int32_t code, SCollExchange* record) override;
    int Get(int32_t code, SCollExchange* record) override;

    // Pose setters: flags 2 unless the pose rebuilds at every use.
    void SetPosition(const QvVector4* position);
    void SetPositionXYZ(float x, float y, float z);
    void SetRotation(const QvQuaternion* rotation);
    // Each angle reduced to its remainder by 0x10000 (sign kept) first.
    void SetAngles(const QvAngleVector* angles);
    QvVector4* GetPositionPtr() { return &m_Pose.m_Position; }
    QvQuaternion* GetRotationPtr() { return &m_Pose.m_Rotation; }
    void GetAngles(QvAngleVector* out) const;
    SShapeTransform* GetPose() { return &m_Pose; }

    int HasHits() const { return m_Hits.Count() > 0 ? 1 : 0; }
    // From hit entry 0; 0 when there is none.
    int GetFirstHitPoint(QvVector4* out) const;
    int GetFirstHitNormal(QvVector4* out) const;
    int GetFirstHitAttribute(int32_t* out) const;

protected:
    explicit CHitMeshCollider(SHitMesh* mesh);
    // The mesh test of the mode; mode 1 from behind.
    virtual int MeshRay(int mode, const SHitRay* ray, SHitResult* result);
    virtual void CountWork(const SHitRay* ray, uint32_t* elements, uint32_t* triangles);

    void UpdateBounds();
    // Entry n with the flag bit needed, or null.
    const SHitEntry* Entry(const SCollExchange* record, uint32_t part) const;
    int GetCorner(SCollExchange* record) const;

    CCollList<SHitEntry> m_Hits;
    int32_t m_OwnerId;
    SHitMesh* m_Mesh;
    SShapeTransform m_Pose;
    QvVector4 m_Centre;
    float m_Radius = 0.0f;
    int32_t m_Kind = 0;
};

// Nearest-hit tests (RayNearest, RayNearestBack); Set 5 counts candidates.
class CHitMeshNearestCollider : public CHitMeshCollider {
public:
    static CHitMeshNearestCollider* Create(void* data, uint32_t size);
    static CHitMeshNearestCollider* CreateFromBank(int32_t bank, int32_t item);

protected:
    explicit CHitMeshNearestCollider(SHitMesh* mesh) : CHitMeshCollider(mesh) {}
    int MeshRay(int mode, const SHitRay* ray, SHitResult* result) override;
    void CountWork(const SHitRay* ray, uint32_t* elements, uint32_t* triangles) override;
};

namespace GunHit {

// The remainder of a by 0x10000 with a's sign.
inline int32_t ReduceAngle(int32_t a) { return a % 0x10000; }

}  // namespace GunHit
