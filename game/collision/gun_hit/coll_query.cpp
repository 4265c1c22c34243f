// Collider query functions.
#include "game/collision/gun_hit/coll_query.h"

#include <cstring>

#include "game/collision/angle/game_angle.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "graphics/lib/math/qv_rotation_convert.h"

namespace CollQuery {

namespace {

// Get `code` for hit entry `hit`; the record on success.
bool Ask(CHitCollider* c, int32_t code, int32_t hit, SCollExchange* x) {
    *x = {};
    // value carries the hit index in and, for integer queries, the answer out. The record is
    // therefore built afresh for every call.
    x->value = hit;
    return c->Get(code, x) != 0;
}

// The output is written only on success; after a 0 the caller's variable still holds its old
// value.
int Value(CHitCollider* c, int32_t code, int32_t hit, int32_t* out) {
    SCollExchange x;
    if (!Ask(c, code, hit, &x)) return 0;
    *out = x.value;
    return 1;
}

int Vector(CHitCollider* c, int32_t code, int32_t hit, QvVector4* out) {
    SCollExchange x;
    if (!Ask(c, code, hit, &x)) return 0;
    *out = x.vector;
    return 1;
}

// Get `code` for hit entry `hit` into a caller buffer; 0 at once for null.
int IntoBuffer(CHitCollider* c, int32_t code, int32_t hit, void* buffer) {
    if (buffer == nullptr) return 0;
    SCollExchange x = {};
    x.value = hit;
    // The collider is handed the caller's buffer through pointer2, so there is nothing to copy
    // back afterwards.
    x.pointer2 = buffer;
    return c->Get(code, &x) != 0 ? 1 : 0;
}

// Shared by the position and rotation setters, which differ only in the code and in what the four
// floats mean.
int SetVector(CHitCollider* c, int32_t code, const QvVector4& v) {
    SCollExchange x = {};
    x.vector = v;
    return c->Set(code, &x) != 0 ? 1 : 0;
}

}  // namespace

// The number passed is the collider's query code, and the hit index is 0 where the query concerns
// the whole collider. Get and Set number their codes separately: 3 reads the count through Get but
// sets the position through Set.
int GetKind(CHitCollider* c, int32_t* kind) { return Value(c, 0, 0, kind); }
int GetFlag(CHitCollider* c, int32_t* flag) { return Value(c, 2, 0, flag); }
int GetCount(CHitCollider* c, int32_t* count) { return Value(c, 3, 0, count); }
int GetHitOwner(CHitCollider* c, int32_t hit, int32_t* owner) { return Value(c, 14, hit, owner); }

int GetHitQuery(CHitCollider* c, SHitQuery* buffer, int32_t hit) {
    return IntoBuffer(c, 15, hit, buffer);
}

int GetHitRay(CHitCollider* c, SHitRay* buffer, int32_t hit) {
    return IntoBuffer(c, 16, hit, buffer);
}

int GetHitPoint(CHitCollider* c, int32_t hit, QvVector4* point) { return Vector(c, 5, hit, point); }
int GetHitNormal(CHitCollider* c, int32_t hit, QvVector4* normal) {
    return Vector(c, 6, hit, normal);
}
int GetHitAttribute(CHitCollider* c, int32_t hit, int32_t* attribute) {
    return Value(c, 10, hit, attribute);
}
int GetHitAttrBit(CHitCollider* c, int32_t hit, int32_t* bit) { return Value(c, 11, hit, bit); }
int GetHitElement(CHitCollider* c, int32_t hit, int32_t* element) {
    return Value(c, 7, hit, element);
}
int GetHitTriangle(CHitCollider* c, int32_t hit, int32_t* triangle) {
    return Value(c, 8, hit, triangle);
}

int GetHitCorners(CHitCollider* c, int32_t hit, QvVector4* c0, QvVector4* c1, QvVector4* c2) {
    QvVector4* outs[3] = {c0, c1, c2};
    for (int32_t corner = 0; corner < 3; ++corner) {
        SCollExchange x = {};
        x.value = hit;
        // The corner number goes in through value2 beside the hit index, and the corner comes back
        // in vector.
        x.value2 = corner;
        if (c->Get(9, &x) == 0) return 0;
        // A null output skips only the copy. The query has still been made, so a failure on an
        // unwanted corner also returns 0, and corners copied before it stay written.
        if (outs[corner] != nullptr) *outs[corner] = x.vector;
    }
    return 1;
}

int GetHitBounds(CHitCollider* c, int32_t hit, QvVector4* centre, float* radius) {
    SCollExchange x;
    if (!Ask(c, 12, hit, &x)) return 0;
    *centre = x.vector;
    // The radius travels as raw float bits in the integer field, so it is copied bytewise. The
    // bits 0x3F800000 mean 1.0, whereas a numeric conversion would yield 1065353216.
    std::memcpy(radius, &x.value, sizeof *radius);
    return 1;
}

int GetHitValue(CHitCollider* c, int32_t hit, uint32_t* value) {
    int32_t v;
    if (Value(c, 13, hit, &v) == 0) return 0;
    *value = uint32_t(v);
    return 1;
}

// Although it goes through Set, this is a query: the ray goes in by pointer, and the two counts
// come back in value and value2 of the same record. Neither output is touched on failure.
int CountRayWork(CHitCollider* c, const SHitRay* ray, uint32_t* elements, uint32_t* triangles) {
    SCollExchange x = {};
    x.pointer = const_cast<SHitRay*>(ray);
    if (c->Set(5, &x) == 0) return 0;
    *elements = uint32_t(x.value);
    *triangles = uint32_t(x.value2);
    return 1;
}

int SetPosition(CHitCollider* c, const QvVector4* position) { return SetVector(c, 3, *position); }

// The quaternion travels in the four floats of the vector field, w included; GetRotation unpacks
// it in the same order.
int SetRotation(CHitCollider* c, const QvQuaternion* r) {
    return SetVector(c, 4, {r->x, r->y, r->z, r->w});
}

int SetAngles(CHitCollider* c, const QvAngleVector* angles) {
    if (angles == nullptr) return 0;
    QvQuaternion q;
    // The angles are turned into a quaternion here and sent through SetRotation, so the collider
    // sees the same request for either form. An angle of 0x12000 goes in as 0x2000.
    Math::AnglesToRotation(&q, GunHit::ReduceAngle(angles->x), GunHit::ReduceAngle(angles->y),
                           GunHit::ReduceAngle(angles->z));
    return SetRotation(c, &q);
}

int SetMatrix(CHitCollider* c, const QvMatrix* m) {
    QvVector t;
    qvMtxGetTranslation(&t, m);
    QvQuaternion q;
    qvQuatFromMatrix(&q, m);
    // Both parts are extracted before anything is set. If the position is refused, the rotation is
    // not tried; if only the rotation is refused, the new position has already been sent.
    if (SetVector(c, 3, {t.x, t.y, t.z, 1.0f}) == 0) return 0;
    return SetRotation(c, &q);
}

int GetPosition(CHitCollider* c, QvVector4* position) { return Vector(c, 17, 0, position); }

int GetRotation(CHitCollider* c, QvQuaternion* rotation) {
    QvVector4 v;
    if (Vector(c, 18, 0, &v) == 0) return 0;
    *rotation = {v.x, v.y, v.z, v.w};
    return 1;
}

// The angles are derived from the stored quaternion. Different angle triples can describe one
// rotation, so they need not equal those last given to SetAngles.
int GetAngles(CHitCollider* c, QvAngleVector* angles) {
    QvQuaternion q;
    if (GetRotation(c, &q) == 0) return 0;
    qvQuatToEuler(angles, &q);
    return 1;
}

int IsPrimitive(CHitCollider* c, int32_t* primitive) { return Value(c, 19, 0, primitive); }
int GetElementCount(CHitCollider* c, int32_t* count) { return Value(c, 20, 0, count); }
int GetTriangleCount(CHitCollider* c, int32_t* count) { return Value(c, 21, 0, count); }
int QueryCode22(CHitCollider* c, int32_t* value) { return Value(c, 22, 0, value); }

}  // namespace CollQuery

// Unlike the CollQuery functions, this one and GetMaterial accept a null collider or output and
// answer 0.
int CHitCollider::GetExtent(CHitCollider* c, QvVector4* out) {
    if (c == nullptr || out == nullptr) return 0;
    SCollExchange x = {};
    if (c->Get(1, &x) == 0) return 0;
    *out = x.vector;
    return 1;
}

int CHitCollider::GetMaterial(CHitCollider* c, int32_t* index) {
    if (c == nullptr || index == nullptr) return 0;
    // The index is the attribute of hit entry 0; other entries have to be read through
    // GetHitAttribute.
    return CollQuery::GetHitAttribute(c, 0, index);
}
