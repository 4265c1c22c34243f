// Ray-target colliders.
#include <new>

#include "game/collision/ray_target/ray_target.h"

// Wraps a prepared hit mesh and a pose so that a ray can be tested against it. Create must accept
// the data block before an object exists; the setters then change the pose that TestRay passes to
// the mesh test.
CRayTargetCollider::CRayTargetCollider(SHitMesh* mesh) : m_Mesh(mesh) {
    SShapeTransform::Init(&m_Pose);
}

CRayTargetCollider* CRayTargetCollider::Create(void* data, uint32_t size) {
    SHitMesh* mesh = HitMesh::Prepare(data, size);
    if (mesh == nullptr) return nullptr;
    return new (std::nothrow) CRayTargetCollider(mesh);
}

int CRayTargetCollider::TestRay(const SHitRay* ray) {
    if (m_Mesh == nullptr || ray == nullptr) return 0;
    return HitMesh::RayNearest(ray, m_Mesh, &m_Pose, nullptr);
}

uint32_t CRayTargetCollider::SetPosition(const QvVector4* position) {
    const uint32_t before = m_Pose.m_Flags;
    if (position != nullptr) m_Pose.m_Position = *position;
    // The pose is marked as moved even when position is null and nothing was stored.
    SShapeTransform::MarkMoved(&m_Pose);
    return before;
}

uint32_t CRayTargetCollider::SetRotation(const QvQuaternion* rotation) {
    const uint32_t before = m_Pose.m_Flags;
    if (rotation != nullptr) m_Pose.m_Rotation = *rotation;
    SShapeTransform::MarkMoved(&m_Pose);
    return before;
}
