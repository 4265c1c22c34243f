// Posing a shape and building its matrices lazily.
#include "game/collision/hit_shape/shape_transform.h"

#include <cstring>

#include "game/collision/geometry/pl_geom.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_rotation_convert.h"

namespace {

constexpr QvQuaternion kNoRotation = {0.0f, 0.0f, 0.0f, 1.0f};

void Clear(SShapeTransform* t) { std::memset(t, 0, sizeof(*t)); }

// Translation is the left factor, so the shape turns about its own origin and is then moved to its
// position. The inverse is taken from the finished product, which keeps the two matrices matched.
void BuildMatrices(SShapeTransform* t) {
    const QvVector position = {t->m_Position.x, t->m_Position.y, t->m_Position.z};
    QvMatrix translated, rotation;
    qvMtxTranslate(&translated, &kQvMtxIdentity, &position);
    qvQuatToMatrix(&rotation, &t->m_Rotation);
    qvMtxMultiply(&t->m_LocalToWorld, &translated, &rotation);
    qvMtxInverse(&t->m_WorldToLocal, &t->m_LocalToWorld);
}

}  // namespace

void SShapeTransform::Init(SShapeTransform* t) { Init(t, &PlGeom::Origin, &kNoRotation); }

void SShapeTransform::Init(SShapeTransform* t, const QvVector4* position) {
    Init(t, position, &kNoRotation);
}

void SShapeTransform::Init(SShapeTransform* t, const QvVector4* position,
                           const QvQuaternion* rotation) {
    // Must come before Set, which skips null arguments and would otherwise leave those fields
    // uninitialised.
    Clear(t);
    Set(t, position, rotation);
}

void SShapeTransform::Init(SShapeTransform* t, const QvVector4* position,
                           const QvAngleVector* angles) {
    Clear(t);
    Set(t, position, angles);
}

void SShapeTransform::Set(SShapeTransform* t, const QvVector4* position,
                          const QvQuaternion* rotation) {
    if (position != nullptr) t->m_Position = *position;
    if (rotation != nullptr) t->m_Rotation = *rotation;
    // Assigned rather than combined: this drops kCached, so the next Update rebuilds, and it drops
    // kRebuildAlways too.
    t->m_Flags = kBuild;
}

void SShapeTransform::Set(SShapeTransform* t, const QvVector4* position,
                          const QvAngleVector* angles) {
    QvQuaternion rotation;
    if (angles != nullptr) qvQuatFromEuler(&rotation, angles);
    // Without angles the local quaternion is never filled, so null is passed on and the old
    // rotation stays.
    Set(t, position, angles != nullptr ? &rotation : nullptr);
}

// Makes the next Update rebuild after the pose was written directly. A transform flagged
// kRebuildAlways keeps its flags.
void SShapeTransform::MarkMoved(SShapeTransform* t) {
    if ((t->m_Flags & kRebuildAlways) == 0) t->m_Flags = kBuild;
}

// Answers 1 when the matrices carry a pose and 0 when local coordinates are world coordinates,
// which the Local frame uses to skip the transforms.
int SShapeTransform::Update(SShapeTransform* t) {
    if (t == nullptr) return 0;
    if (t->m_Flags & kCached) return 1;
    t->m_LocalToWorld = kQvMtxIdentity;
    if (t->m_Flags & kBuild) {
        BuildMatrices(t);
        // Trades kBuild for kCached, so later calls return early until the flags are reset.
        t->m_Flags = (t->m_Flags & ~kBuild) | kCached;
        return 1;
    }
    // kCached is not set here, so each call rebuilds and picks up direct changes to the pose.
    if (t->m_Flags & kRebuildAlways) {
        BuildMatrices(t);
        return 1;
    }
    t->m_WorldToLocal = kQvMtxIdentity;
    return 0;
}
