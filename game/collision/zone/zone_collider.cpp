// Zone colliders and their creators.
#include "game/collision/zone/zone_collider.h"

#include <new>

#include "game/collision/angle/game_angle.h"
#include "game/collision/hit_mesh/hit_mesh_bank.h"

// Creates zone colliders from hit-mesh data, poses them and tests points against their elements.
// Creation runs from the bank payload through HitMesh::Prepare to the constructor and stops with
// null at the first failure. The position, rotation and angle setters all end in SetPose, which
// refreshes the pose that Contains hands to each element test.
CZoneCollider::CZoneCollider(SHitMesh* mesh) : m_Mesh(mesh) { SShapeTransform::Init(&m_Pose); }

CZoneCollider* CZoneCollider::Create(void* data, uint32_t size) {
    // Preparing comes before allocation, so a refused block leaves no object to free.
    SHitMesh* mesh = HitMesh::Prepare(data, size);
    if (mesh == nullptr) return nullptr;
    return new (std::nothrow) CZoneCollider(mesh);
}

CZoneCollider* CZoneCollider::CreateFromBank(int32_t bank, int32_t item) {
    void* data = nullptr;
    uint32_t size = 0;
    return HitMesh::BankPayload(bank, item, &data, &size) ? Create(data, size) : nullptr;
}

CZoneCollider* CZoneCollider::CreateFromBank(int32_t bank, int32_t item,
                                             const QvVector4* position,
                                             const QvAngleVector* angles) {
    CZoneCollider* zone = CreateFromBank(bank, item);
    // The setters' answers are not passed on: a null position or null angles leaves that part as
    // constructed, and the zone is still returned.
    if (zone != nullptr) {
        SetPosition(zone, position);
        SetAngles(zone, angles);
    }
    return zone;
}

CZoneCollider* CZoneCollider::CreateFromBank(int32_t bank, int32_t item,
                                             const QvVector4* position,
                                             const QvQuaternion* rotation) {
    CZoneCollider* zone = CreateFromBank(bank, item);
    if (zone != nullptr) {
        SetPosition(zone, position);
        SetRotation(zone, rotation);
    }
    return zone;
}

int CZoneCollider::Contains(const QvVector4* point, CCollList<int32_t>* attributes) {
    uint32_t count = 0;
    if (m_Mesh == nullptr || HitMesh::GetElementCount(m_Mesh, &count) == 0 || count == 0) return 0;
    int found = 0;
    // There is no early exit, because overlapping elements must each report. Two containing
    // elements with attributes 0x103 and 0x05 append 3 and 5, and equal codes are appended again.
    for (uint32_t j = 0; j < count; ++j) {
        uint32_t attribute = 0;
        if (HitMesh::PointInElement(point, int32_t(j), m_Mesh, &m_Pose, &attribute) != 1)
            continue;
        found = 1;
        if (attributes != nullptr) attributes->Append(int32_t(attribute & 0xFF));
    }
    return found;
}

int CZoneCollider::SetPose(int32_t code, const QvVector4* vector) {
    if (vector == nullptr) return 0;
    if (code == 0) {
        // The cast gives the null argument a type, which selects the quaternion form of Set.
        SShapeTransform::Set(&m_Pose, vector, static_cast<const QvQuaternion*>(nullptr));
    } else if (code == 1) {
        const QvQuaternion q = {vector->x, vector->y, vector->z, vector->w};
        SShapeTransform::Set(&m_Pose, nullptr, &q);
    } else {
        return 0;
    }
    // The build flag has to be in place before Update runs. Unknown codes have returned by now, so
    // they leave the pose untouched.
    m_Pose.m_Flags = SShapeTransform::kBuild;
    SShapeTransform::Update(&m_Pose);
    return 1;
}

bool CZoneCollider::SetPosition(CZoneCollider* collider, const QvVector4* position) {
    return collider->SetPose(0, position) != 0;
}

bool CZoneCollider::SetRotation(CZoneCollider* collider, const QvQuaternion* rotation) {
    if (rotation == nullptr) return false;
    // SetPose takes one vector type for both codes, so the quaternion travels as four plain floats
    // and is reassembled there.
    const QvVector4 v = {rotation->x, rotation->y, rotation->z, rotation->w};
    return collider->SetPose(1, &v) != 0;
}

bool CZoneCollider::SetAngles(CZoneCollider* collider, const QvAngleVector* angles) {
    if (angles == nullptr) return false;
    QvQuaternion q;
    Math::AnglesToRotation(&q, angles->x, angles->y, angles->z);
    return SetRotation(collider, &q);
}
