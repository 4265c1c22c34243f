// A character's hit shapes: gun rays, body contacts, attacks and the codes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/collision/hit_shape/hit_test.h"
#include "game/collision/model_shape/model_hit_shapes.h"
#include "game/fighter/zp/zp.h"

namespace {

// Tests rays and spheres against the posed shapes and turns hits into hit events of the owner.
// RayShape and SphereShape pick the test by shape kind, and the part loops above them serve the
// gun and body entry points. A gun hit takes two steps: RayTest only stores the node, query and
// result, and a later GunSet with code 0 adds the event from them. A body contact adds its event
// at once in TestSphere. Both paths share m_Result and m_HitFlag, so what GunGet reads from them
// comes from whichever test wrote last.
constexpr float kMinHorizontal = 0.1f;
const QvVector4 kOrigin = {0, 0, 0, 1.0f};

}  // namespace

int CModelHitShapes::RayShape(int32_t part, uint32_t i, const SHitRay* ray) {
    const SHitShapeEntry& s = m_Shapes[part][i];
    SShapeTransform* pose = &m_Poses[part][i];
    switch (s.kind) {
        case SHitShapeEntry::kSphere:
            return HitTest::RaySphere(ray, s.dims[0], pose, &m_Result);
        case SHitShapeEntry::kCapsuleX: {
            // The data hold radius before length; the test takes length first.
            const HitTest::CapsuleDims dims = {s.dims[1], s.dims[0]};
            return HitTest::RayCapsuleX(ray, &dims, pose, &m_Result);
        }
        case SHitShapeEntry::kTubeX: {
            const HitTest::TubeDims dims = {s.dims[2], s.dims[0], s.dims[1]};
            return HitTest::RayTubeX(ray, &dims, pose, &m_Result);
        }
        default:
            return 0;
    }
}

int CModelHitShapes::SphereShape(int32_t part, uint32_t i, const QvVector4* centre,
                                 float radius) {
    const SHitShapeEntry& s = m_Shapes[part][i];
    SShapeTransform* pose = &m_Poses[part][i];
    switch (s.kind) {
        case SHitShapeEntry::kSphere:
            return HitTest::SphereBound(centre, radius, s.dims[0], pose);
        case SHitShapeEntry::kCapsuleX: {
            const HitTest::CapsuleDims dims = {s.dims[1], s.dims[0]};
            return HitTest::SphereCapsuleX(centre, radius, &dims, pose);
        }
        case SHitShapeEntry::kTubeX: {
            // Spheres see a tube as a capsule of its larger radius: radii 3 and 5 test as 5, so a
            // touch can be reported beside the narrower side.
            const HitTest::CapsuleDims dims = {s.dims[2], std::max(s.dims[0], s.dims[1])};
            return HitTest::SphereCapsuleX(centre, radius, &dims, pose);
        }
        default:
            return 0;
    }
}

int CModelHitShapes::RayTestPart(int32_t part, const SHitRay* ray, int32_t* node,
                                 SHitResult* result) {
    int hit = 0;
    for (uint32_t i = 0; i < GetShapeCount(part); ++i) {
        // Every shape is tried, so position in the data, not distance along the ray, decides which
        // node is kept.
        if (RayShape(part, i, ray) == 0) continue;
        hit = 1;
        if (node != nullptr) *node = int32_t(m_Shapes[part][i].node);
    }
    if (hit != 0 && result != nullptr) *result = m_Result;
    return hit;
}

int CModelHitShapes::SphereTestPart(int32_t part, const QvVector4* centre, float radius) {
    for (uint32_t i = 0; i < GetShapeCount(part); ++i) {
        if (SphereShape(part, i, centre, radius) != 0) return 1;
    }
    return 0;
}

int CModelHitShapes::RayTest(const SHitRay* ray, const SHitQuery* query, SHitResult* result) {
    if (query == nullptr || query->mode != 0) return 0;
    if (RayTestPart(0, ray, &m_HitPart, nullptr) == 0) return 0;
    m_HitFlag = 1;
    m_Query = *query;
    if (result != nullptr) *result = m_Result;
    return 1;
}

int CModelHitShapes::TestSphere(const QvVector4* point, float radius, const BodyHitInfo* info) {
    // Drops the point and normal of an earlier hit, since the sphere tests fill no result.
    m_Result = SHitResult{};
    if (SphereTestPart(1, point, radius) == 0) return 0;
    m_HitFlag = 1;
    if (info == nullptr) {
        m_Owner->AddHit(13, 0, 0.0f, 0, point, &m_Result.point);
        return 1;
    }
    // Contacts from the owner itself, from its own area number or of kind 5 add no event, though
    // the flag is already set.
    if (info->source == m_Owner->GetHandle() || info->area == m_Owner->GetAreaNo() ||
        info->kind == 5)
        return 0;
    QvVector4 at = *point;
    const QvVector4& v = info->position;
    // The position field serves as a direction here. With a horizontal length above 0.1, the
    // reported origin moves back one diameter times it: radius 0.5, direction (0, 0, 1) and point
    // (4, 1, 10) give (4, 1, 9).
    if (std::sqrt(v.x * v.x + v.z * v.z) > kMinHorizontal) {
        at = {point->x - 2.0f * radius * v.x, point->y - 2.0f * radius * v.y,
              point->z - 2.0f * radius * v.z, point->w};
    }
    m_Owner->LocalToWorld(&m_Result.point, &kOrigin);
    m_Contact = *info;
    m_Owner->AddHit(info->kind, 0, info->power, info->source, &at, &m_Result.point);
    return 1;
}

int CModelHitShapes::TestAttack(const BodyHitInfo* info) {
    int answer = 0;
    for (uint32_t i = 0; i < m_Counts[2]; ++i) {
        const QvMatrix& m = m_Poses[2][i].m_LocalToWorld;
        // The centre is the pose's translation, and the first dimension is the radius whatever the
        // kind, so a capsule attacks as a sphere.
        const QvVector4 centre = {m.m[12], m.m[13], m.m[14], 1.0f};
        answer = CBodyMgr::TestAllGroup0(&centre, m_Shapes[2][i].dims[0], info) ? 1 : 0;
    }
    return answer;
}

int CModelHitShapes::GunSet(int32_t code, SCollExchange* record) {
    switch (code) {
        case 0: {
            // A query passed in replaces the stored one; otherwise the one RayTest kept is used.
            if (record->pointer != nullptr) m_Query = *static_cast<const SHitQuery*>(record->pointer);
            const auto* result = static_cast<const SHitResult*>(record->pointer2);
            const QvVector4& hit = result != nullptr ? result->point : m_Result.point;
            float value;
            std::memcpy(&value, &m_Query.value, sizeof value);
            m_Owner->AddHit(m_Query.kind, m_HitPart, value, m_Query.ownerId, &m_Query.origin, &hit);
            return 1;
        }
        case 1:
            return 1;
        case 2:
            // Only the flag and the owner's hits are reset; the stored query and result stay
            // readable.
            m_HitFlag = 0;
            m_Owner->ClearHits();
            return 1;
        default:
            return 0;
    }
}

int CModelHitShapes::GunGet(int32_t code, SCollExchange* record) {
    switch (code) {
        case 0:
            record->value = 1;
            return 1;
        case 1:
            m_Owner->LocalToWorld(&record->vector, &kOrigin);
            return 1;
        case 3:
            record->value = m_HitFlag != 0 ? 1 : 0;
            return 1;
        case 4:
            record->value = m_HitFlag;
            return 1;
        case 5:
            record->vector = m_Result.point;
            return 1;
        case 6:
            record->vector = m_Result.normal;
            return 1;
        case 12:
            record->vector = m_Result.boundingCentre;
            // The float radius travels as raw bits in value, so the reader must copy them back.
            std::memcpy(&record->value, &m_Result.boundingRadius, sizeof record->value);
            return 1;
        case 14:
            record->value = m_Query.ownerId;
            return 1;
        default:
            return 0;
    }
}

int CModelHitShapes::BodySet(int32_t code, const QvVector4*) {
    if (code != 0) return 0;
    m_Owner->ClearHits();
    return 1;
}

int CModelHitShapes::BodyGet(int32_t code, SCollExchange* out) {
    if (code != 0) return 0;
    out->value = 1;
    return 1;
}
