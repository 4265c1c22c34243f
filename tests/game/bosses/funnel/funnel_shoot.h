// A gun ray of the kind and damage shot at a point, as the funnel tests
// shoot units and missiles.
#pragma once

#include <cstring>

#include "game/collision/hit_mgr/hit_mgr.h"
#include "graphics/lib/math/qv_vector.h"

// A gun ray at the point from `from`: the collider it hit (and reported
// the hit to), or null.
inline CHitCollider* FunnelShoot(const QvVector4& from, const QvVector4& at, int32_t kind, float damage) {
    SHitRay ray;
    ray.origin = from;
    QvVector d{at.x - from.x, at.y - from.y, at.z - from.z};
    qvVecNormalize(&d, &d);
    ray.direction = {d.x, d.y, d.z, 0.0f};
    SHitQuery query{};
    query.kind = uint16_t(kind);
    std::memcpy(&query.value, &damage, sizeof query.value);
    query.origin = from;
    query.direction = ray.direction;
    SHitResult result{};
    CHitCollider* collider = nullptr;
    if (CHitMgr::RayCast(&ray, &query, &result, &collider) == 0 || collider == nullptr) return nullptr;
    CHitMgr::Broadcast(collider, &query, &result);
    return collider;
}

