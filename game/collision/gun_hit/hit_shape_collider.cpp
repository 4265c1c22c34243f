// Shape gun-hit colliders.
#include "game/collision/gun_hit/hit_shape_collider.h"

#include <cstring>
#include <new>

#include "game/flow/app/app_main.h"

// Answers collider requests by forwarding them to the primitive behind m_Shape. This constructor
// leaves that pointer null; the derived classes aim it at their embedded shape, and without it the
// tests and both code tables answer 0. A successful RayTest leaves its hit in the shape, where Get
// reads it later, while Set code 0 separately records the shot's query and raises m_HitFlag. The
// Create functions answer null when allocation fails.
CHitShapeCollider::CHitShapeCollider() : m_OwnerId(AppNewObjectId()) {}

int CHitShapeCollider::OnUnregister() {
    // The object must have come from new, as the Create functions supply it, and no member may be
    // used afterwards.
    delete this;
    return 0;
}

int CHitShapeCollider::RayTest(const SHitRay* ray, const SHitQuery* query, SHitResult* result) {
    // Mode 1, which mesh colliders take as hits from behind, is refused here.
    if (m_Shape == nullptr || query == nullptr || query->mode != 0) return 0;
    const int hit = m_Shape->RayTest(ray);
    // The result is fetched only after a hit, so a miss leaves the caller's copy alone; a null
    // result asks just for the yes or no.
    if (hit != 0 && result != nullptr) m_Shape->GetHitResult(result);
    return hit;
}

int CHitShapeCollider::PreTest(const SHitRay* ray) {
    return m_Shape != nullptr ? m_Shape->RayPreTest(ray) : 0;
}

int CHitShapeCollider::BoundTest(const QvVector4* centre, float radius) {
    return m_Shape != nullptr ? m_Shape->SpherePreTest(centre, radius) : 0;
}

int CHitShapeCollider::Set(int32_t code, SCollExchange* record) {
    if (m_Shape == nullptr) return 0;
    switch (code) {
        case 0: {
            const auto* query = record != nullptr ? static_cast<const SHitQuery*>(record->pointer)
                                                  : nullptr;
            // A null record or query still counts as a hit. The stored query is then zeroed so
            // that an earlier shot's owner does not linger, and record->pointer2 is not read
            // because the hit data comes from the shape.
            m_HitFlag = 1;
            m_Query = query != nullptr ? *query : SHitQuery{};
            return 1;
        }
        case 1:
            return 1;
        case 2:
            // m_Query keeps its old content, but Get codes 14 to 16 test this flag first and so no
            // longer hand it out.
            m_HitFlag = 0;
            m_Extra = 0;
            return 1;
        case 3:
            if (record == nullptr) return 0;
            // Unlike the mesh collider, no bounds are cached here, so nothing has to be refreshed
            // after a move.
            m_Shape->SetPosition(&record->vector);
            return 1;
        case 4: {
            if (record == nullptr) return 0;
            const QvQuaternion q = {record->vector.x, record->vector.y, record->vector.z,
                                    record->vector.w};
            m_Shape->SetRotation(&q);
            return 1;
        }
        default:
            return 0;
    }
}

int CHitShapeCollider::Get(int32_t code, SCollExchange* record) {
    if (m_Shape == nullptr || record == nullptr) return 0;
    switch (code) {
        case 0: record->value = m_Kind; return 1;
        case 1: m_Shape->GetPosition(&record->vector); return 1;
        case 2: record->value = m_HitFlag; return 1;
        // Mesh colliders answer their number of entries to this code; with a single hit kept, the
        // count is 0 or 1.
        case 3: record->value = m_HitFlag != 0 ? 1 : 0; return 1;
        case 4: {
            if (m_HitFlag == 0) return 0;
            SHitResult r;
            m_Shape->GetHitResult(&r);
            record->value = r.hit;
            return 1;
        }
        // Codes 5 and 6 answer 1 without looking at m_HitFlag, so a caller who needs to know
        // whether a hit was delivered must ask code 2 or 3.
        case 5: m_Shape->GetHitPoint(&record->vector); return 1;
        case 6: m_Shape->GetHitNormal(&record->vector); return 1;
        // Gives the shape's own bounding sphere, with the radius passed as raw float bits in
        // value. The mesh table answers the same code from a stored hit entry instead.
        case 12: {
            float radius = 0.0f;
            m_Shape->GetBoundingSphere(&record->vector, &radius);
            std::memcpy(&record->value, &radius, sizeof radius);
            return 1;
        }
        case 13: record->value = m_Extra; return 1;
        case 14:
            if (m_HitFlag == 0) return 0;
            record->value = m_Query.ownerId;
            return 1;
        case 15:
            if (m_HitFlag == 0 || record->pointer2 == nullptr) return 0;
            *static_cast<SHitQuery*>(record->pointer2) = m_Query;
            return 1;
        case 16:
            // Needs a delivered hit, a query that carried a ray and somewhere to write it. A hit
            // delivered without a query has zero flags and stops at the second test.
            if (m_HitFlag == 0 || (m_Query.flags & SHitQuery::kHasRay) == 0 ||
                record->pointer2 == nullptr) {
                return 0;
            }
            *static_cast<SHitRay*>(record->pointer2) = {m_Query.origin, m_Query.direction};
            return 1;
        // The same answer as code 1. On mesh colliders the two differ: code 1 gives the bounding
        // centre and this one the pose position.
        case 17: m_Shape->GetPosition(&record->vector); return 1;
        case 18: {
            QvQuaternion q;
            m_Shape->GetRotation(&q);
            record->vector = {q.x, q.y, q.z, q.w};
            return 1;
        }
        case 19: record->value = 1; return 1;
        // The mesh table does not know this code and answers 0.
        case 22: record->value = 1; return 1;
        default: return 0;
    }
}

CHitSphereCollider* CHitSphereCollider::Create(float radius) {
    // The new object is handed to the caller; OnUnregister is what deletes it here.
    return new (std::nothrow) CHitSphereCollider(radius);
}
CHitSphereCollider* CHitSphereCollider::Create(float radius, const QvVector4* position,
                                               const QvAngleVector* angles) {
    return new (std::nothrow) CHitSphereCollider(radius, position, angles);
}
CHitSphereCollider* CHitSphereCollider::Create(float radius, const QvVector4* position,
                                               const QvQuaternion* rotation) {
    return new (std::nothrow) CHitSphereCollider(radius, position, rotation);
}

CHitCylinderCollider* CHitCylinderCollider::Create(float length, float radiusX, float radiusZ) {
    return new (std::nothrow) CHitCylinderCollider(length, radiusX, radiusZ);
}
CHitCylinderCollider* CHitCylinderCollider::Create(float length, float radiusX, float radiusZ,
                                                   const QvVector4* position,
                                                   const QvAngleVector* angles) {
    return new (std::nothrow) CHitCylinderCollider(length, radiusX, radiusZ, position, angles);
}
CHitCylinderCollider* CHitCylinderCollider::Create(float length, float radiusX, float radiusZ,
                                                   const QvVector4* position,
                                                   const QvQuaternion* rotation) {
    return new (std::nothrow) CHitCylinderCollider(length, radiusX, radiusZ, position, rotation);
}

CHitCapsuleCollider* CHitCapsuleCollider::Create(float length, float radius) {
    return new (std::nothrow) CHitCapsuleCollider(length, radius);
}
CHitCapsuleCollider* CHitCapsuleCollider::Create(float length, float radius,
                                                 const QvVector4* position,
                                                 const QvAngleVector* angles) {
    return new (std::nothrow) CHitCapsuleCollider(length, radius, position, angles);
}
CHitCapsuleCollider* CHitCapsuleCollider::Create(float length, float radius,
                                                 const QvVector4* position,
                                                 const QvQuaternion* rotation) {
    // The collider keeps neither pointer itself; both go straight to the embedded capsule's
    // constructor.
    return new (std::nothrow) CHitCapsuleCollider(length, radius, position, rotation);
}
