// Ray targets: reference-counted hit-mesh colliders in two lists (types 1
// and 2) that answer whether a ray hits them; and the unit's camera helpers.
#pragma once

#include <cstdint>

#include "game/collision/collider/counted_collider.h"
#include "game/collision/hit_mesh/hit_mesh.h"
#include "graphics/lib/math/qv_quaternion.h"

class HyCamera;
class HyScreen;

class CRayTargetCollider : public CCountedCollider {
public:
    // The block (`size` bytes) is checked and relocated once; null when it
    // is refused or allocation fails.
    static CRayTargetCollider* Create(void* data, uint32_t size);

    // The nearest front hit of the ray against the posed mesh; 0 without
    // hit data.
    virtual int TestRay(const SHitRay* ray);

    // Store into the pose (flags 2 unless it rebuilds at every use); the
    // flags word as it was before.
    uint32_t SetPosition(const QvVector4* position);
    uint32_t SetRotation(const QvQuaternion* rotation);

private:
    explicit CRayTargetCollider(SHitMesh* mesh);

    SHitMesh* m_Mesh;
    SShapeTransform m_Pose;
};

namespace CRayTargetMgr {

// Appends to list 1 or 2 without a duplicate check or a reference; 1 for
// any type (other types add nothing).
int Add(int32_t type, CRayTargetCollider* collider);
// 1 at the first collider of the list whose TestRay answers non-zero.
int TestAny(int32_t type, const SHitRay* ray);
// Removes the first listed collider with the same owner id (order kept),
// without releasing it; 0 when none or the type is neither 1 nor 2.
int Remove(int32_t type, CRayTargetCollider* collider);
// Both lists' counts together.
int Count();
// Both counts 0, nothing released; 1.
int RemoveAll();
// Module hooks: Create does nothing (1); Destroy is RemoveAll.
int Create();
int Destroy();

// The ray through screen pixel (sx, sy), as Camera::ScreenRay.
int ScreenRay(QvVector4* point, QvVector4* direction, float sx, float sy, const HyScreen* screen,
              HyCamera* camera);
// The screen pixel of a world point; 1 when it lies on the screen
// (0 <= x <= width, 0 <= y <= height). `unused` is not read.
int WorldToScreen(float* x, float* y, const QvVector4* point, const void* unused,
                  HyCamera* camera);

}  // namespace CRayTargetMgr
