// Mesh gun-hit colliders: tests, pose and hit entries.
#include "game/collision/gun_hit/hit_mesh_collider.h"

#include <cstring>
#include <new>

#include "game/collision/angle/game_angle.h"
#include "game/collision/hit_shape/hit_test_frame.h"
#include "game/flow/app/app_main.h"
#include "graphics/lib/math/qv_rotation_convert.h"

// Runs ray and sphere tests against one hit mesh placed in the world by m_Pose. Both Create
// functions pass the block through HitMesh::Prepare before building a collider, so the tests work
// on a checked, relocated mesh. RayTest hands the search to the virtual MeshRay, which is where
// first-hit and nearest-hit colliders differ, and carries the local result out to world space. The
// pose setters refresh the cached world bounds, and the first-hit getters read entry 0 of m_Hits,
// which RayTest itself does not fill.
CHitMeshCollider::CHitMeshCollider(SHitMesh* mesh)
    : m_Hits(32, 32), m_OwnerId(AppNewObjectId()), m_Mesh(mesh) {
    SShapeTransform::Init(&m_Pose);
    // The pose must be initialised first, because the bounds are worked out through it.
    UpdateBounds();
}

CHitMeshCollider* CHitMeshCollider::Create(void* data, uint32_t size) {
    SHitMesh* mesh = HitMesh::Prepare(data, size);
    if (mesh == nullptr) return nullptr;
    // The collider stores only the pointer, so the block must outlive it.
    return new (std::nothrow) CHitMeshCollider(mesh);
}

CHitMeshNearestCollider* CHitMeshNearestCollider::Create(void* data, uint32_t size) {
    SHitMesh* mesh = HitMesh::Prepare(data, size);
    if (mesh == nullptr) return nullptr;
    return new (std::nothrow) CHitMeshNearestCollider(mesh);
}

int CHitMeshCollider::OnUnregister() {
    // No member may be touched after this, and the object must have come from new, as it does in
    // Create.
    delete this;
    return 0;
}

void CHitMeshCollider::UpdateBounds() { HitMesh::GetBounds(&m_Centre, &m_Radius, m_Mesh, &m_Pose); }

int CHitMeshCollider::MeshRay(int mode, const SHitRay* ray, SHitResult* result) {
    return mode == 0 ? HitMesh::RayFirst(ray, m_Mesh, &m_Pose, result)
                     : HitMesh::RayFirstBack(ray, m_Mesh, &m_Pose, result);
}

int CHitMeshNearestCollider::MeshRay(int mode, const SHitRay* ray, SHitResult* result) {
    return mode == 0 ? HitMesh::RayNearest(ray, m_Mesh, &m_Pose, result)
                     : HitMesh::RayNearestBack(ray, m_Mesh, &m_Pose, result);
}

void CHitMeshCollider::CountWork(const SHitRay* ray, uint32_t* elements, uint32_t* triangles) {
    HitMesh::RayFirstCount(ray, m_Mesh, &m_Pose, elements, triangles);
}

void CHitMeshNearestCollider::CountWork(const SHitRay* ray, uint32_t* elements,
                                        uint32_t* triangles) {
    HitMesh::CountCandidates(ray, m_Mesh, &m_Pose, elements, triangles);
}

int CHitMeshCollider::RayTest(const SHitRay* ray, const SHitQuery* query, SHitResult* result) {
    if (query == nullptr || query->mode > 1) return 0;
    // Testing into a local lets the caller pass a null result and keeps the caller's copy
    // untouched on a miss.
    SHitResult local;
    const int hit = MeshRay(query->mode, ray, &local);
    if (hit != 0 && result != nullptr) {
        *result = local;
        // The centre and the hit point are positions and the normal is a direction, so they leave
        // by different conversions; the remaining fields stay as copied.
        const HitTest::Frame::Local frame(&m_Pose);
        result->boundingCentre = frame.PointOut(local.boundingCentre);
        result->point = frame.PointOut(local.point);
        result->normal = frame.VectorOut(local.normal);
    }
    return hit;
}

int CHitMeshCollider::PreTest(const SHitRay* ray) {
    return HitMesh::RayBoundTest(ray, m_Mesh, &m_Pose);
}

int CHitMeshCollider::BoundTest(const QvVector4* centre, float radius) {
    return HitMesh::SphereBoundTest(centre, radius, m_Mesh, &m_Pose);
}

void CHitMeshCollider::SetPosition(const QvVector4* position) {
    m_Pose.m_Position = *position;
    // The pose is marked as changed before the bounds are taken from it.
    SShapeTransform::MarkMoved(&m_Pose);
    UpdateBounds();
}

void CHitMeshCollider::SetPositionXYZ(float x, float y, float z) {
    m_Pose.m_Position.x = x;
    m_Pose.m_Position.y = y;
    m_Pose.m_Position.z = z;
    SShapeTransform::MarkMoved(&m_Pose);
    UpdateBounds();
}

void CHitMeshCollider::SetRotation(const QvQuaternion* rotation) {
    m_Pose.m_Rotation = *rotation;
    SShapeTransform::MarkMoved(&m_Pose);
    UpdateBounds();
}

void CHitMeshCollider::SetAngles(const QvAngleVector* angles) {
    QvQuaternion q;
    // For example 0x18000 becomes 0x8000, and -0x18000 becomes -0x8000.
    Math::AnglesToRotation(&q, GunHit::ReduceAngle(angles->x), GunHit::ReduceAngle(angles->y),
                           GunHit::ReduceAngle(angles->z));
    SetRotation(&q);
}

void CHitMeshCollider::GetAngles(QvAngleVector* out) const {
    qvQuatToEuler(out, &m_Pose.m_Rotation);
}

int CHitMeshCollider::GetFirstHitPoint(QvVector4* out) const {
    // With no entry, out keeps its old value. An entry delivered without a result still answers 1
    // and gives the zeros stored in its place.
    if (m_Hits.Count() == 0) return 0;
    *out = m_Hits[0].result.point;
    return 1;
}

int CHitMeshCollider::GetFirstHitNormal(QvVector4* out) const {
    if (m_Hits.Count() == 0) return 0;
    *out = m_Hits[0].result.normal;
    return 1;
}

int CHitMeshCollider::GetFirstHitAttribute(int32_t* out) const {
    if (m_Hits.Count() == 0) return 0;
    *out = m_Hits[0].result.attribute;
    return 1;
}
