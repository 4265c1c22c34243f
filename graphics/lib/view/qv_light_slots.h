// The eight fixed-pipeline light slots with the global ambient colour and
// the light view matrix; the per-type light data records that fill them;
// and the set-up that turns the slots into OpenGL lights and publishes the
// per-kind counts and fall-off tables the standard shader reads.
//
// Every slot operation ignores an index outside 0..7. The slot setters
// overload the QvLight record setters of qv_light.h on their first argument.
// Main thread; nothing reaches OpenGL before qvLightApplyAll.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/view/qv_light.h"

inline constexpr int32_t kQvLightSlots = 8;
inline constexpr int32_t kQvLightsPerKind = 4;

// Light types of the slots and of the light data.
enum : uint32_t {
    QV_LIGHTTYPE_PARALLEL = 1,       // direction
    QV_LIGHTTYPE_POINT = 2,          // position, range
    QV_LIGHTTYPE_SPOT = 4,           // position, target, cone, range
    QV_LIGHTTYPE_SPOT_ROT = 8,       // position, rotation, cone, range
    QV_LIGHTTYPE_PARALLEL_TARGET = 16,  // parallel from position toward target
    QV_LIGHTTYPE_PARALLEL_ROT = 32,     // parallel by rotation angles
    QV_LIGHTTYPE_RAW = 0x10000,         // every OpenGL parameter given
    QV_LIGHTTYPE_DATA_MASK = 0x1003F,
};

// One slot: forty 32-bit words.
struct QvLightSlot {
    int32_t enabled;
    uint32_t type;
    float intensity;
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float direction[3];
    float position[4];
    float target[3];
    int32_t order;
    QvAngle angles[3];
    QvAngle innerAngle, outerAngle;  // cone half-angles
    float extra[2];                  // types 16 and 32: stored, not used by the set-up
    float innerDist, outerDist;
    float spotExponent, spotCutoff;  // cutoff in degrees
    float attenuation[3];            // constant, linear, quadratic
};
static_assert(sizeof(QvLightSlot) == 160 && offsetof(QvLightSlot, position) == 72 &&
              offsetof(QvLightSlot, spotExponent) == 140);

struct QvLightState {
    float ambient[4];  // global ambient
    QvMatrix viewMatrix;
    QvLightSlot slots[kQvLightSlots];
    // Published by qvLightApplyAll.
    int32_t parallelCount, pointCount, spotCount;
    float pointEnd[4], pointScale[4];
    float spotEnd[4], spotScale[4], spotAngleScale[4];
};

const QvLightState* qvLightStateCurrent();
// For the set-up, which clears enabled words and publishes its results.
QvLightState* qvLightStateMutable();

// Global ambient (0.2, 0.2, 0.2, 1) and every slot to its reset values.
void qvLightResetAll();

void qvLightSetSlot(int32_t index, int32_t enabled);
void qvLightSetType(int32_t index, int32_t type);
void qvLightSetIntensity(int32_t index, float value);
// Global ambient RGB (alpha kept).
void qvLightSetAmbient(float r, float g, float b);
void qvLightSetAmbientColor(int32_t index, float r, float g, float b);
void qvLightSetDiffuseAlpha(int32_t index, float a);
void qvLightSetDiffuseSpecular(int32_t index, float r, float g, float b);
void qvLightSetDiffuse(int32_t index, float r, float g, float b);
void qvLightSetSpecular(int32_t index, float r, float g, float b);
void qvLightSetDirection(int32_t index, float x, float y, float z);
void qvLightSetPosition(int32_t index, float x, float y, float z);  // w = 1
void qvLightSetTarget(int32_t index, float x, float y, float z);
// Stores order and angles and sets the direction from them.
void qvLightSetRotation(int32_t index, int32_t order, QvAngle a, QvAngle b, QvAngle c);
// Stores both; spot exponent 0, cutoff = outer * 360 / 65536 degrees.
void qvLightSetCone(int32_t index, QvAngle inner, QvAngle outer);
// Stores both; attenuation (1, 0, 1 / inner^2), or (1, 0, 1e12) for an inner
// distance of 1e-12 or less.
void qvLightSetRange(int32_t index, float inner, float outer);
void qvLightSetSpot(int32_t index, float exponent, float cutoff);
void qvLightSetAttenuation(int32_t index, float constant, float linear, float quadratic);
void qvLightSetExtra(int32_t index, float a, float b);
// The modelview under which positions and directions are given; null is
// the identity.
void qvLightSetViewMatrix(const QvMatrix* matrix);

// The direction of rotation angles (a, b, c) by order: order 1 and 4 have
// their own forms, every other order the default one.
QvVector qvLightDirectionFromRotation(int32_t order, QvAngle a, QvAngle b, QvAngle c);

// Per-type light data (file and API format, little-endian). Word 0 is not
// read. Types other than raw: colour, intensity, then the type's fields.
struct QvLightDataParallel {
    QvVector direction;
};
struct QvLightDataPoint {
    QvVector position;
    float innerDist, outerDist;
};
struct QvLightDataSpot {
    QvVector position;
    QvVector target;
    QvAngle innerAngle, outerAngle;
    float innerDist, outerDist;
};
struct QvLightDataSpotRot {
    QvVector position;
    int32_t order;
    QvAngle angles[3];
    QvAngle innerAngle, outerAngle;
    float innerDist, outerDist;
};
struct QvLightDataTarget {
    QvVector position;
    QvVector target;
    float extra[4];  // the first two go to the slot
};
struct QvLightDataRot {
    QvVector position;
    int32_t order;
    QvAngle angles[3];
    float extra[4];
};
struct QvLightDataLit {
    float colour[4];  // alpha not read
    float intensity;
    union {
        QvLightDataParallel parallel;
        QvLightDataPoint point;
        QvLightDataSpot spot;
        QvLightDataSpotRot spotRot;
        QvLightDataTarget target;
        QvLightDataRot rot;
    };
};
struct QvLightDataRaw {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float position[4];
    float direction[3];
    float spotExponent, spotCutoff;
    float attenuation[3];
};
struct QvLightData {
    uint32_t word0;
    union {
        QvLightDataLit lit;
        QvLightDataRaw raw;
    };
};
static_assert(sizeof(QvLightData) == 100 && std::is_standard_layout_v<QvLightData>);
static_assert(offsetof(QvLightData, lit.intensity) == 20 && offsetof(QvLightData, lit.spot) == 24 &&
              offsetof(QvLightData, raw.attenuation) == 88);

// 36 for type 1, 44 for 2, 64 for 4 and 16, 68 for 8 and 32, 100 otherwise.
int32_t qvLightDataSize(uint32_t type);

// Builders; word 0 is left as it is.
void qvLightDataParallel(QvLightData* d, const float colour[4], float intensity,
                         const QvVector* direction);
void qvLightDataPoint(QvLightData* d, const float colour[4], float intensity,
                      const QvVector* position, float innerDist, float outerDist);
void qvLightDataSpot(QvLightData* d, const float colour[4], float intensity,
                     const QvVector* position, const QvVector* target, QvAngle innerAngle,
                     QvAngle outerAngle, float innerDist, float outerDist);
void qvLightDataSpotRot(QvLightData* d, const float colour[4], float intensity,
                        const QvVector* position, int32_t order, const QvAngle angles[3],
                        QvAngle innerAngle, QvAngle outerAngle, float innerDist, float outerDist);
void qvLightDataTarget(QvLightData* d, const float colour[4], float intensity,
                       const QvVector* position, const QvVector* target, const float extra[4]);
void qvLightDataRot(QvLightData* d, const float colour[4], float intensity,
                    const QvVector* position, int32_t order, const QvAngle angles[3],
                    const float extra[4]);
void qvLightDataRaw(QvLightData* d, const QvLightDataRaw* raw);

// Fills slot index from data of type (type & 0x1003F); see qvLightDataSize
// for the bytes read.
void qvLightSetFromData(int32_t index, const QvLightData* data, uint32_t type);

// The set-up: light view matrix and global ambient, counting (at most four
// lights per kind; a slot beyond that is disabled), GL light numbers
// (parallel, then point, then spot, then raw and unknown types, each in
// slot order), every enabled light's parameters, the fall-off tables, and
// the unused GL lights disabled. GL context current.
void qvLightApplyAll();
