// The 96-byte light record kept by the object layer's light objects and its
// GL state cache, with its builders and field accessors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

// Words in order; every field is 32 bits wide.
struct __attribute__((packed, aligned(4))) QvLight {
    uint32_t typeWord;       // bits 0-7 record type, bits 8-31 kept by writers
    float position[4];       // point/spot position; directional: direction negated
    float spotDirection[4];  // spot lights; zero for other types
    int32_t spotA;           // spot-cone parameters
    int32_t spotB;
    float diffuse[4];
    float param;  // light parameter
    float specular[4];
    float range[4];  // point: inner^2, outer^2, inner, outer
};
static_assert(sizeof(QvLight) == 96, "QvLight is 24 words");
static_assert(offsetof(QvLight, position) == 4 && offsetof(QvLight, spotDirection) == 20 &&
                  offsetof(QvLight, spotA) == 36 && offsetof(QvLight, diffuse) == 44 &&
                  offsetof(QvLight, param) == 60 && offsetof(QvLight, specular) == 64 &&
                  offsetof(QvLight, range) == 80,
              "QvLight word layout");

// Record types (bits 0-7 of word 0).
enum : uint32_t {
    QV_LIGHT_AMBIENT = 0,
    QV_LIGHT_DIRECTIONAL = 1,
    QV_LIGHT_POINT = 2,
    QV_LIGHT_SPOT = 7,
    QV_LIGHT_POINT_RANGE = 18,
};

// Copies all 96 bytes; a null src clears dst. Returns 1.
int32_t qvLightCopy(QvLight* dst, const QvLight* src);
void qvLightClear(QvLight* light);

// Builders; every word the builder does not name is 0.
QvLight qvLightMakeAmbient(float r, float g, float b, float a);
QvLight qvLightMakeAmbientDir(float x, float y, float z, float r, float g, float b);
QvLight qvLightMakeDirectional(float x, float y, float z, float dr, float dg, float db, float da,
                               float sr, float sg, float sb, float sa);
QvLight qvLightMakePoint(float x, float y, float z, float inner, float outer, float dr, float dg,
                         float db, float da, float sr, float sg, float sb, float sa);

// Interface light-type codes (1, 2, 3, 4, 7, 9, 10, 11) to record types and
// back; any other code sets and reads as 0. Bits 8-31 are kept.
void qvLightSetType(QvLight* light, int32_t code);
int32_t qvLightGetType(const QvLight* light);

// Vectors go in as three floats and come out as four (w = 1.0); colours are
// four floats r, g, b, a.
void qvLightSetDirection(QvLight* light, const QvVector* v);
void qvLightGetDirection(QvVector4* out, const QvLight* light);
void qvLightSetPosition(QvLight* light, const QvVector* v);
void qvLightGetPosition(QvVector4* out, const QvLight* light);
void qvLightSetSpotDirection(QvLight* light, const QvVector* v);
void qvLightGetSpotDirection(QvVector4* out, const QvLight* light);
void qvLightSetColor(QvLight* light, const QvVector4* colour);
void qvLightGetColor(QvVector4* out, const QvLight* light);
void qvLightSetSpecular(QvLight* light, const QvVector4* colour);
void qvLightGetSpecular(QvVector4* out, const QvLight* light);
void qvLightSetRange(QvLight* light, float inner, float outer);
void qvLightSetInner(QvLight* light, float inner);
void qvLightSetOuter(QvLight* light, float outer);
float qvLightGetInner(const QvLight* light);
float qvLightGetOuter(const QvLight* light);
void qvLightSetParam(QvLight* light, float f);
float qvLightGetParam(const QvLight* light);
void qvLightSetSpotA(QvLight* light, int32_t n);
void qvLightSetSpotB(QvLight* light, int32_t n);
int32_t qvLightGetSpotA(const QvLight* light);
int32_t qvLightGetSpotB(const QvLight* light);
