// Bodies over hit data: the mesh itself and its element bounds.
#include <new>

#include "game/collision/angle/game_angle.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/hit_mesh/hit_mesh_bank.h"
#include "game/flow/app/app_main.h"

namespace {

// The data must pass Prepare before a body is built on it. Null therefore means either that
// Prepare gave no mesh or that the allocation failed.
template <class T>
T* Make(void* data, uint32_t size, const QvVector4* position, const QvAngleVector* angles) {
    SHitMesh* mesh = HitMesh::Prepare(data, size);
    if (mesh == nullptr) return nullptr;
    return new (std::nothrow) T(mesh, position, angles);
}

template <class T>
T* MakeFromBank(int32_t bank, int32_t item, const QvVector4* position,
                const QvAngleVector* angles) {
    void* data = nullptr;
    uint32_t size = 0;
    if (!HitMesh::BankPayload(bank, item, &data, &size)) return nullptr;
    // Going through T::Create sends bank data down the same Prepare path as data handed in
    // directly.
    return T::Create(data, size, position, angles);
}

}  // namespace

// A null position places the body at the origin, and null angles leave the identity rotation.
CBodyMeshBase::CBodyMeshBase(SHitMesh* mesh, const QvVector4* position,
                             const QvAngleVector* angles)
    : m_Handle(AppNewObjectId()), m_Mesh(mesh) {
    const QvVector4 origin = {0, 0, 0, 1.0f};
    QvQuaternion rotation = {0, 0, 0, 1.0f};
    if (angles != nullptr) Math::AnglesToRotation(&rotation, angles->x, angles->y, angles->z);
    SShapeTransform::Init(&m_Pose, position != nullptr ? position : &origin, &rotation);
}

// There is no reference count here: one unregister ends the body. It must therefore have come from
// new, and its pointer is dead after this call.
int CBodyMeshBase::OnUnregister() {
    delete this;
    return 0;
}

void CBodyMeshBase::OwnBounds(QvVector4* centre, float* radius) {
    HitMesh::GetBounds(centre, radius, m_Mesh, &m_Pose);
}

int CBodyMeshBase::Set(int32_t code, const QvVector4* data) {
    // Clearing is handled before the null check because it carries no data: CBodyMgr::Update
    // passes null with it.
    if (code == kSetClear) {
        m_State.hit = 0;
        return 1;
    }
    if (data == nullptr) return 0;
    if (code == kSetPosition) {
        m_Pose.m_Position = *data;
    } else if (code == kSetRotation) {
        m_Pose.m_Rotation = {data->x, data->y, data->z, data->w};
    } else {
        return 0;
    }
    // Both setters write the pose fields directly, so the flag has to be raised here. The
    // assignment replaces whatever flags were set before.
    m_Pose.m_Flags = SShapeTransform::kBuild;
    return 1;
}

int CBodyMeshBase::Get(int32_t code, SCollExchange* out) {
    switch (code) {
        case kGetGroup:
            out->value = 0;
            return 1;
        case kGetHitData:
            out->pointer = m_Mesh;
            return 1;
        case kGetPose:
            // Callers get the live pose, not a copy, so the pointer lasts only as long as the
            // body.
            out->pointer = &m_Pose;
            return 1;
        default: {
            const int answer = m_State.Get(code, out);
            return answer < 0 ? 0 : answer;
        }
    }
}

CBodyMesh* CBodyMesh::Create(void* data, uint32_t size, const QvVector4* position,
                             const QvAngleVector* angles) {
    return Make<CBodyMesh>(data, size, position, angles);
}

CBodyMesh* CBodyMesh::CreateFromBank(int32_t bank, int32_t item, const QvVector4* position,
                                     const QvAngleVector* angles) {
    return MakeFromBank<CBodyMesh>(bank, item, position, angles);
}

// On a hit the state records this body's own bounding centre and radius, not the sphere that was
// passed in. On a miss the bounds are not worked out, since Record ignores them.
int CBodyMesh::TestSphere(const QvVector4* point, float radius, const BodyHitInfo* info) {
    const int hit = HitMesh::SphereTest(point, radius, m_Mesh, &m_Pose);
    QvVector4 centre = {0, 0, 0, 1.0f};
    float own = 0.0f;
    if (hit != 0) OwnBounds(&centre, &own);
    return m_State.Record(hit, centre, own, info);
}

// The other mesh is reduced to its bounding sphere and tested against this body's mesh. The
// qualified call bypasses virtual dispatch, so an override of TestSphere in a subclass would not
// be used here.
int CBodyMesh::TestMesh(const SHitMesh* mesh, SShapeTransform* pose, const BodyHitInfo* info) {
    QvVector4 other;
    float otherRadius = 0.0f;
    HitMesh::GetBounds(&other, &otherRadius, mesh, pose);
    return CBodyMesh::TestSphere(&other, otherRadius, info);
}

CBodyBounds* CBodyBounds::Create(void* data, uint32_t size, const QvVector4* position,
                                 const QvAngleVector* angles) {
    return Make<CBodyBounds>(data, size, position, angles);
}

CBodyBounds* CBodyBounds::CreateFromBank(int32_t bank, int32_t item, const QvVector4* position,
                                         const QvAngleVector* angles) {
    return MakeFromBank<CBodyBounds>(bank, item, position, angles);
}

// Unlike CBodyMesh, this records the incoming sphere as the contact.
int CBodyBounds::TestSphere(const QvVector4* point, float radius, const BodyHitInfo* info) {
    const int hit = HitMesh::SphereBoundTest(point, radius, m_Mesh, &m_Pose);
    return m_State.Record(hit, *point, radius, info);
}

// The roles are the reverse of CBodyMesh::TestMesh: here this body becomes the sphere and the
// other side keeps its mesh. The recorded contact is the other mesh's bounds.
int CBodyBounds::TestMesh(const SHitMesh* mesh, SShapeTransform* pose, const BodyHitInfo* info) {
    QvVector4 own;
    float ownRadius = 0.0f;
    OwnBounds(&own, &ownRadius);
    const int hit = HitMesh::SphereTest(&own, ownRadius, mesh, pose);
    QvVector4 centre = {0, 0, 0, 1.0f};
    float other = 0.0f;
    if (hit != 0) HitMesh::GetBounds(&centre, &other, mesh, pose);
    return m_State.Record(hit, centre, other, info);
}
