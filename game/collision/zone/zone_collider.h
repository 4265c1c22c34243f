// Zone volumes: convex hit-mesh elements placed in the stage whose first
// triangle's attribute names the zone; and the zone list that classifies
// points by those codes.
#pragma once

#include <cstdint>

#include "game/collision/collider/counted_collider.h"
#include "game/collision/hit_mesh/hit_mesh.h"
#include "game/collision/hit_mgr/coll_list.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_quaternion.h"

class CZoneCollider : public CCountedCollider {
public:
    // The block (`size` bytes) is checked and relocated once; null when it
    // is refused or allocation fails.
    static CZoneCollider* Create(void* data, uint32_t size);
    // The payload of raw data-bank item (bank, item); null when the item or
    // payload is missing or refused. The posed forms then set the position
    // and the rotation.
    static CZoneCollider* CreateFromBank(int32_t bank, int32_t item);
    static CZoneCollider* CreateFromBank(int32_t bank, int32_t item, const QvVector4* position,
                                         const QvAngleVector* angles);
    static CZoneCollider* CreateFromBank(int32_t bank, int32_t item, const QvVector4* position,
                                         const QvQuaternion* rotation);

    // 1 when some element contains the point (a point on a boundary plane
    // is inside); each containing element appends its attribute's low byte
    // to `attributes` when given.
    virtual int Contains(const QvVector4* point, CCollList<int32_t>* attributes);
    // Code 0: position, code 1: rotation quaternion; the matrices are rebuilt
    // at once and 1 answered. Other codes answer 0.
    virtual int SetPose(int32_t code, const QvVector4* vector);

    static bool SetPosition(CZoneCollider* collider, const QvVector4* position);
    static bool SetRotation(CZoneCollider* collider, const QvQuaternion* rotation);
    static bool SetAngles(CZoneCollider* collider, const QvAngleVector* angles);

    const SShapeTransform* GetPose() const { return &m_Pose; }

private:
    explicit CZoneCollider(SHitMesh* mesh);

    SShapeTransform m_Pose;
    SHitMesh* m_Mesh;
};

namespace CZoneMgr {

// Refuses (0) a collider whose owner id is listed; else takes a reference,
// appends it and answers 1.
int Add(CZoneCollider* collider);
// Drops the list's reference of the first listed collider with the same
// owner id and removes it (order kept); 0 when none is listed.
int Remove(CZoneCollider* collider);
// Contains of every listed zone in list order; 1 when any answered non-zero.
// The caller clears the list first.
int TestAll(const QvVector4* point, CCollList<int32_t>* attributes);
int Count();
// Drops every listed zone's reference; count 0.
void RemoveAll();

}  // namespace CZoneMgr
