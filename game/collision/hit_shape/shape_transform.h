// The pose of one collision shape (position and rotation quaternion) with
// its local-to-world and world-to-local matrices, built lazily; the ray
// record every shot uses; and the result record every exact test fills.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_vector.h"

struct SShapeTransform {
    // Bit 0: the matrices are current; bit 1: build them at the next use and
    // cache them; bit 2: rebuild them at every use. Init and Set leave 2.
    static constexpr uint32_t kCached = 0x1;
    static constexpr uint32_t kBuild = 0x2;
    static constexpr uint32_t kRebuildAlways = 0x4;

    uint32_t m_Flags;
    QvVector4 m_Position;
    QvQuaternion m_Rotation;
    QvMatrix m_LocalToWorld;
    QvMatrix m_WorldToLocal;

    // Clears the record, copies what is given (a missing vector stays all
    // zero) and sets the flags to 2. The default form poses at the origin
    // with no rotation; the position-only form takes no rotation.
    static void Init(SShapeTransform* t);
    static void Init(SShapeTransform* t, const QvVector4* position);
    static void Init(SShapeTransform* t, const QvVector4* position, const QvQuaternion* rotation);
    static void Init(SShapeTransform* t, const QvVector4* position, const QvAngleVector* angles);
    // Copies what is given, keeps the rest, sets the flags to 2.
    static void Set(SShapeTransform* t, const QvVector4* position, const QvQuaternion* rotation);
    static void Set(SShapeTransform* t, const QvVector4* position, const QvAngleVector* angles);
    // Flags 2 again after the owner wrote the pose directly, unless the
    // transform rebuilds at every use.
    static void MarkMoved(SShapeTransform* t);
    // Makes the matrices current; 1 when the shape is posed, 0 when local
    // coordinates are world coordinates (flags 0) or t is null.
    static int Update(SShapeTransform* t);
};

// Origin and direction (of unit length).
struct SHitRay {
    QvVector4 origin;
    QvVector4 direction;
};

// The outcome of an exact test. Primitive tests give the vectors in world
// coordinates; mesh tests give them in the mesh's local frame.
struct SHitResult {
    int32_t hit;        // 1 for a hit (meshes: 0 for a hit from behind)
    int32_t attribute;  // 0 for primitives
    int32_t element;    // -1 for primitives
    int32_t triangle;   // -1 for primitives
    float boundingRadius;
    QvVector4 boundingCentre;
    QvVector4 point;
    QvVector4 normal;
};
