// Stage mesh colliders.
#include <new>

#include "game/collision/angle/game_angle.h"
#include "game/collision/hit_mesh/hit_mesh_bank.h"
#include "game/collision/hit_shape/hit_test_frame.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/flow/app/app_main.h"
#include "graphics/lib/math/qv_rotation_convert.h"

namespace CCollMgr {

namespace {

// Creates stage mesh colliders and runs their segment and ray tests. The Test and Hit methods both
// lead to the virtual Run, where the class chooses first-hit or nearest-hit mesh functions. Run
// leaves its result in m_Result in the mesh's local frame; Hit hands out a world-space copy, while
// Get reads the stored local one. Each test may replace that stored result, so read it before
// running the next test on the same collider.
template <class T>
T* Make(void* data, uint32_t size) {
    SHitMesh* mesh = HitMesh::Prepare(data, size);
    if (mesh == nullptr) return nullptr;
    return new (std::nothrow) T(mesh);
}

template <class T>
T* MakeFromBank(int32_t bank, int32_t item) {
    void* data = nullptr;
    uint32_t size = 0;
    // Goes through T::Create, so bank data passes the same preparation as a block handed in
    // directly.
    return HitMesh::BankPayload(bank, item, &data, &size) ? T::Create(data, size) : nullptr;
}

}  // namespace

Collider::Collider(SHitMesh* mesh) : m_OwnerId(AppNewObjectId()), m_Mesh(mesh) {
    SShapeTransform::Init(&m_Pose);
}

// The mesh pointer is shared, not duplicated, so the mesh block must outlive both colliders.
// m_Result and m_UserValue are left out of the list and so take their default initialisers instead
// of the other's values.
Collider::Collider(const Collider& other)
    : CCollObj(), m_OwnerId(AppNewObjectId()), m_Mesh(other.m_Mesh), m_Pose(other.m_Pose) {}

int Collider::OnUnregister() {
    // The collider must have been made with new, and nothing may touch it after this call.
    delete this;
    return 0;
}

int Collider::Hit(Test test, const QvVector4* a, const QvVector4* b, SHitResult* result) {
    const int hit = Run(test, a, b);
    // A miss leaves the caller's result untouched, and a null result turns the call into a plain
    // test.
    if (hit != 0 && result != nullptr) {
        *result = m_Result;
        const HitTest::Frame::Local frame(&m_Pose);
        // Only the copy is converted. m_Result has to stay local, because Get returns its point
        // and normal as they are.
        result->point = frame.PointOut(m_Result.point);
        result->normal = frame.VectorOut(m_Result.normal);
    }
    return hit;
}

int Collider::TestSegment(const SCollSegment* s) { return Run(Test::Segment, &s->a, &s->b); }
int Collider::HitSegment(const SCollSegment* s, SHitResult* result) {
    return Hit(Test::Segment, &s->a, &s->b, result);
}
int Collider::TestRay(const SHitRay* ray) {
    return Run(Test::Ray, &ray->origin, &ray->direction);
}
int Collider::HitRay(const SHitRay* ray, SHitResult* result) {
    return Hit(Test::Ray, &ray->origin, &ray->direction, result);
}
int Collider::TestRayBack(const SHitRay* ray) {
    return Run(Test::RayBack, &ray->origin, &ray->direction);
}
int Collider::HitRayBack(const SHitRay* ray, SHitResult* result) {
    return Hit(Test::RayBack, &ray->origin, &ray->direction, result);
}

int Collider::Support(const QvVector4* point, const QvVector4* direction, QvVector4* out) {
    if (m_Mesh == nullptr) return 0;
    QvVector4 local;
    // The support point arrives in the mesh's frame, so it goes into a temporary first and out is
    // written only on success.
    if (HitMesh::Support(point, direction, m_Mesh, &m_Pose, &local) != 1) return 0;
    *out = HitTest::Frame::Local(&m_Pose).PointOut(local);
    return 1;
}

int Collider::GetPosition(QvVector4* out) {
    *out = m_Pose.m_Position;
    return 1;
}
int Collider::SetPosition(const QvVector4* position) {
    m_Pose.m_Position = *position;
    // Every change of the pose needs this mark. Writing through GetPositionPtr or GetRotationPtr
    // does not set it.
    SShapeTransform::MarkMoved(&m_Pose);
    return 1;
}
int Collider::GetRotation(QvQuaternion* out) {
    *out = m_Pose.m_Rotation;
    return 1;
}
int Collider::SetRotation(const QvQuaternion* rotation) {
    m_Pose.m_Rotation = *rotation;
    SShapeTransform::MarkMoved(&m_Pose);
    return 1;
}

void Collider::SetPositionXYZ(float x, float y, float z) {
    // Carries the current w over, as the caller gives only three components. Going through
    // SetPosition also marks the pose as moved.
    const QvVector4 p = {x, y, z, m_Pose.m_Position.w};
    SetPosition(&p);
}

void Collider::SetAngles(const QvAngleVector* angles) {
    QvQuaternion q;
    Math::AnglesToRotation(&q, angles->x, angles->y, angles->z);
    SetRotation(&q);
}

void Collider::GetAngles(QvAngleVector* out) const { qvQuatToEuler(out, &m_Pose.m_Rotation); }

int Collider::Set(int32_t code, SCollExchange* record) {
    // Codes differ between Set and Get: the user value is written with code 0 but read back with
    // code 7, since code 0 of Get is the hit point.
    if (code != 0) return 0;
    m_UserValue = record->value;
    return 1;
}

int Collider::Get(int32_t code, SCollExchange* record) {
    // Serves as the output of GetElementCount for code 4 and as the running sum for code 5, which
    // is why it must start at 0.
    uint32_t count = 0;
    switch (code) {
        case 0:
            record->vector = m_Result.point;
            return 1;
        case 1:
            record->vector = m_Result.normal;
            return 1;
        case 2:
            // Keeps the low eight bits only: an attribute of 0x1234 reads as 0x34.
            record->value = m_Result.attribute & 0xFF;
            return 1;
        case 3:
            record->value = 0;
            return 1;
        case 4:
            if (m_Mesh == nullptr || HitMesh::GetElementCount(m_Mesh, &count) == 0) return 0;
            record->value = int32_t(count);
            return 1;
        case 5:
            if (m_Mesh == nullptr) return 0;
            for (uint32_t i = 0; i < m_Mesh->elementCount; ++i)
                count += HitMesh::GetElement(m_Mesh, i)->triangleCount;
            record->value = int32_t(count);
            return 1;
        case 7:
            record->value = m_UserValue;
            return 1;
        default:
            return 0;
    }
}

FirstCollider* FirstCollider::Create(void* data, uint32_t size) {
    return Make<FirstCollider>(data, size);
}
FirstCollider* FirstCollider::CreateFromBank(int32_t bank, int32_t item) {
    return MakeFromBank<FirstCollider>(bank, item);
}

int FirstCollider::Run(Test test, const QvVector4* a, const QvVector4* b) {
    if (m_Mesh == nullptr) return 0;
    // For a segment a and b are its two end points, but for the ray tests b is a direction, so
    // this pair has meaning only in the two ray cases.
    const SHitRay ray = {*a, *b};
    switch (test) {
        case Test::Segment:
            return HitMesh::SegmentFirst(a, b, m_Mesh, &m_Pose, &m_Result);
        case Test::Ray:
            return HitMesh::RayFirst(&ray, m_Mesh, &m_Pose, &m_Result);
        case Test::RayBack:
            return HitMesh::RayFirstBack(&ray, m_Mesh, &m_Pose, &m_Result);
    }
    return 0;
}

// Static functions are not virtual, so without its own Create and CreateFromBank this class would
// inherit the ones that build a FirstCollider.
NearestCollider* NearestCollider::Create(void* data, uint32_t size) {
    return Make<NearestCollider>(data, size);
}
NearestCollider* NearestCollider::CreateFromBank(int32_t bank, int32_t item) {
    return MakeFromBank<NearestCollider>(bank, item);
}

// Replaces only the choice of mesh functions. The Test and Hit methods inherited from Collider
// reach this version through the virtual call.
int NearestCollider::Run(Test test, const QvVector4* a, const QvVector4* b) {
    if (m_Mesh == nullptr) return 0;
    const SHitRay ray = {*a, *b};
    switch (test) {
        case Test::Segment:
            return HitMesh::SegmentNearest(a, b, m_Mesh, &m_Pose, &m_Result);
        case Test::Ray:
            return HitMesh::RayNearest(&ray, m_Mesh, &m_Pose, &m_Result);
        case Test::RayBack:
            return HitMesh::RayNearestBack(&ray, m_Mesh, &m_Pose, &m_Result);
    }
    return 0;
}

}  // namespace CCollMgr
