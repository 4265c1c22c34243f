// Thin query functions over any gun-hit collider: each fills an exchange
// record, calls Get or Set with its code and copies the outputs; 0 when the
// collider answers 0. `hit` selects a hit entry.
#pragma once

#include <cstdint>

#include "game/collision/hit_mgr/hit_collider.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_quaternion.h"

namespace CollQuery {

int GetKind(CHitCollider* c, int32_t* kind);
int GetFlag(CHitCollider* c, int32_t* flag);
int GetCount(CHitCollider* c, int32_t* count);
int GetHitOwner(CHitCollider* c, int32_t hit, int32_t* owner);
// 0 at once with a null buffer.
int GetHitQuery(CHitCollider* c, SHitQuery* buffer, int32_t hit);
int GetHitRay(CHitCollider* c, SHitRay* buffer, int32_t hit);
int GetHitPoint(CHitCollider* c, int32_t hit, QvVector4* point);
int GetHitNormal(CHitCollider* c, int32_t hit, QvVector4* normal);
int GetHitAttribute(CHitCollider* c, int32_t hit, int32_t* attribute);
int GetHitAttrBit(CHitCollider* c, int32_t hit, int32_t* bit);
int GetHitElement(CHitCollider* c, int32_t hit, int32_t* element);
int GetHitTriangle(CHitCollider* c, int32_t hit, int32_t* triangle);
// Corners 0, 1, 2 in turn (a null output is skipped); stops at a failure.
int GetHitCorners(CHitCollider* c, int32_t hit, QvVector4* c0, QvVector4* c1, QvVector4* c2);
int GetHitBounds(CHitCollider* c, int32_t hit, QvVector4* centre, float* radius);
int GetHitValue(CHitCollider* c, int32_t hit, uint32_t* value);
int CountRayWork(CHitCollider* c, const SHitRay* ray, uint32_t* elements, uint32_t* triangles);
int SetPosition(CHitCollider* c, const QvVector4* position);
int SetRotation(CHitCollider* c, const QvQuaternion* rotation);
// Each angle reduced to its remainder by 0x10000 (sign kept); 0 for null.
int SetAngles(CHitCollider* c, const QvAngleVector* angles);
// Position from the translation, rotation from the matrix; 0 when either fails.
int SetMatrix(CHitCollider* c, const QvMatrix* m);
int GetPosition(CHitCollider* c, QvVector4* position);
int GetRotation(CHitCollider* c, QvQuaternion* rotation);
int GetAngles(CHitCollider* c, QvAngleVector* angles);
int IsPrimitive(CHitCollider* c, int32_t* primitive);
int GetElementCount(CHitCollider* c, int32_t* count);
int GetTriangleCount(CHitCollider* c, int32_t* count);
int QueryCode22(CHitCollider* c, int32_t* value);

}  // namespace CollQuery
