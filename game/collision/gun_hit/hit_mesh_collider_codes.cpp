// The Set and Get code tables of the mesh gun-hit colliders.
#include <cstring>

#include "game/collision/gun_hit/hit_mesh_collider.h"

namespace {

// Implements the numbered Set and Get requests of the mesh colliders, with SCollExchange carrying
// arguments in and answers out. Set stores or clears hit entries, moves the pose and measures a
// ray's work; Get reads back bounds, pose, mesh counts and the stored entries. For the entry
// requests record->value is the entry index on the way in and may be overwritten by the answer.
// Both methods answer 0 for codes they do not know.
QvVector4 FromQuat(const QvQuaternion& q) { return {q.x, q.y, q.z, q.w}; }

// Copies the bit pattern rather than converting the number, so a float can travel in an integer
// field: 1.0f becomes 0x3f800000, not 1.
int32_t FloatBits(float f) {
    int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

int CHitMeshCollider::Set(int32_t code, SCollExchange* record) {
    // Clearing needs no record, so it is handled before the null check.
    if (code == 2) {
        m_Hits.Clear();
        return 1;
    }
    if (record == nullptr) return code == 1 ? 1 : 0;
    switch (code) {
        case 0: {
            // An entry is appended even when both pointers are null, so it still adds to the count
            // that Get code 3 answers.
            SHitEntry entry = {};
            if (const auto* query = static_cast<const SHitQuery*>(record->pointer)) {
                entry.flags |= SHitEntry::kHasQuery;
                entry.query = *query;
            }
            if (const auto* result = static_cast<const SHitResult*>(record->pointer2)) {
                entry.flags |= SHitEntry::kHasResult;
                entry.result = *result;
            }
            return m_Hits.Append(entry);
        }
        case 1:
            return 1;
        case 3:
            m_Pose.m_Position = record->vector;
            // Replaces the flags outright, where the pose setters go through MarkMoved, and does
            // so before UpdateBounds uses the pose.
            m_Pose.m_Flags = SShapeTransform::kBuild;
            UpdateBounds();
            return 1;
        case 4:
            m_Pose.m_Rotation = {record->vector.x, record->vector.y, record->vector.z,
                                 record->vector.w};
            m_Pose.m_Flags = SShapeTransform::kBuild;
            UpdateBounds();
            return 1;
        case 5: {
            const auto* ray = static_cast<const SHitRay*>(record->pointer);
            if (ray == nullptr) return 0;
            uint32_t elements = 0, triangles = 0;
            // The call is virtual, so the numbers depend on the collider: elements passed and
            // triangles examined by the first-hit front test, or all candidates whose bounds meet
            // the ray's line for the nearest-hit one.
            CountWork(ray, &elements, &triangles);
            record->value = int32_t(elements);
            record->value2 = int32_t(triangles);
            return 1;
        }
        default:
            return 0;
    }
}

const SHitEntry* CHitMeshCollider::Entry(const SCollExchange* record, uint32_t part) const {
    // With three entries the valid indices are 0 to 2; both 3 and -1 give null.
    if (record->value < 0 || uint32_t(record->value) >= m_Hits.Count()) return nullptr;
    const SHitEntry& entry = m_Hits[uint32_t(record->value)];
    // The pointer leads into m_Hits, so use it before the list is changed.
    return (entry.flags & part) != 0 ? &entry : nullptr;
}

// Corner c of the hit triangle, mesh-local; 0 for a corner outside 0 to 2
// or an element or triangle that the hit data does not hold.
int CHitMeshCollider::GetCorner(SCollExchange* record) const {
    const SHitEntry* e = Entry(record, SHitEntry::kHasResult);
    if (e == nullptr || record->value2 < 0 || record->value2 > 2) return 0;
    const int32_t element = e->result.element, triangle = e->result.triangle;
    // The indices come from whatever result was delivered through Set code 0, so they are checked
    // against this mesh before they index its arrays.
    if (element < 0 || uint32_t(element) >= m_Mesh->elementCount) return 0;
    const SHitMeshElement* el = HitMesh::GetElement(m_Mesh, uint32_t(element));
    if (triangle < 0 || uint32_t(triangle) >= el->triangleCount) return 0;
    // The vertex index needs no test here, because HitMesh::Check has already held every index
    // below the element's vertexCount.
    const uint32_t vertex = HitMesh::GetTriangles(el)[triangle].vertex[record->value2];
    record->vector = HitMesh::GetVertices(el)[vertex];
    return 1;
}

int CHitMeshCollider::Get(int32_t code, SCollExchange* record) {
    if (record == nullptr) return 0;
    const SHitEntry* e = nullptr;
    switch (code) {
        case 0:
            record->value = m_Kind;
            return 1;
        case 1:
            record->vector = m_Centre;
            return 1;
        case 2:
            record->value = m_Hits.Count() > 0 ? 1 : 0;
            return 1;
        case 3:
            record->value = int32_t(m_Hits.Count());
            return 1;
        // Codes that read an entry are only validated in this switch and answered in the second
        // one; e is non-null whenever control gets that far.
        case 4: case 5: case 6: case 7: case 8: case 10: case 11: case 12:
            if ((e = Entry(record, SHitEntry::kHasResult)) == nullptr) return 0;
            break;
        case 9:
            return GetCorner(record);
        case 13: case 14: case 15: case 16:
            if ((e = Entry(record, SHitEntry::kHasQuery)) == nullptr) return 0;
            break;
        case 17:
            record->vector = m_Pose.m_Position;
            return 1;
        case 18:
            record->vector = FromQuat(m_Pose.m_Rotation);
            return 1;
        case 19:
            // Shape colliders answer 1 to this code, so it tells the two families apart.
            record->value = 0;
            return 1;
        case 20:
            record->value = m_Mesh->elementCount;
            return 1;
        case 21: {
            uint32_t total = 0;
            for (uint32_t i = 0; i < m_Mesh->elementCount; ++i) {
                total += HitMesh::GetElement(m_Mesh, i)->triangleCount;
            }
            record->value = int32_t(total);
            return 1;
        }
        default:
            return 0;
    }
    const SHitResult& r = e->result;
    const SHitQuery& q = e->query;
    switch (code) {
        case 4: record->value = r.hit; break;
        case 5: record->vector = r.point; break;
        case 6: record->vector = r.normal; break;
        case 7: record->value = r.element; break;
        case 8: record->value = r.triangle; break;
        // An attribute of 0x8a5 gives 0xa5 for code 10 and 0x800 for code 11; the latter is the
        // bit in place, not 1.
        case 10: record->value = r.attribute & 0xff; break;
        case 11: record->value = r.attribute & 0x800; break;
        case 12:
            record->vector = r.boundingCentre;
            // The reader must copy these bits back into a float, not convert the integer.
            record->value = FloatBits(r.boundingRadius);
            break;
        case 13: record->value = int32_t(q.value); break;
        case 14: record->value = q.ownerId; break;
        case 15:
            if (record->pointer2 == nullptr) return 0;
            *static_cast<SHitQuery*>(record->pointer2) = q;
            break;
        case 16:
            // The entry's kHasQuery says a query was stored; this separate bit says that the query
            // carried a ray.
            if ((q.flags & SHitQuery::kHasRay) == 0 || record->pointer2 == nullptr) return 0;
            *static_cast<SHitRay*>(record->pointer2) = {q.origin, q.direction};
            break;
    }
    return 1;
}
