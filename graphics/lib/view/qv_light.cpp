/*
 * Builds light records and reads or changes their fields in place, without calling OpenGL.
 * Directions and positions share one field: directions are stored negated and negated again on
 * reading, while positions are stored as given. A light therefore holds one or the other, and the
 * last setter wins. Ranges are kept both plain and squared, and every range setter goes through
 * one helper so that the two stay in step.
 */
#include "graphics/lib/view/qv_light.h"

#include <cstring>

namespace {

// Pairs a caller's code with the value kept in the low byte of typeWord. Both columns are free of
// duplicates, so the lookup works in either direction.
struct TypeCode {
    int32_t code;
    uint32_t type;
};
constexpr TypeCode kTypeCodes[] = {{1, 5},  {2, 6}, {3, 1},  {4, 2},
                                   {7, 18}, {9, 3}, {10, 4}, {11, 7}};

void Set4(float dst[4], float a, float b, float c, float d) {
    dst[0] = a;
    dst[1] = b;
    dst[2] = c;
    dst[3] = d;
}

// Stores the squares first, then the plain values: inner 2 and outer 5 give {4, 25, 2, 5}. The
// getters and single-value setters rely on slots 2 and 3.
void SetRangeWords(QvLight* light, float inner, float outer) {
    Set4(light->range, inner * inner, outer * outer, inner, outer);
}

}  // namespace

// A null source clears dst instead of failing, and the result is 1 either way. memmove allows dst
// and src to be the same light.
int32_t qvLightCopy(QvLight* dst, const QvLight* src) {
    if (src == nullptr) {
        qvLightClear(dst);
    } else {
        std::memmove(dst, src, sizeof *dst);
    }
    return 1;
}

void qvLightClear(QvLight* light) { std::memset(light, 0, sizeof *light); }

QvLight qvLightMakeAmbient(float r, float g, float b, float a) {
    QvLight light{};
    light.typeWord = QV_LIGHT_AMBIENT;
    Set4(light.diffuse, r, g, b, a);
    Set4(light.position, 0.0f, 0.0f, 0.0f, 1.0f);
    // Slot 3 is the outer range, so qvLightGetOuter returns 1 for this light.
    Set4(light.range, 0.0f, 0.0f, 0.0f, 1.0f);
    return light;
}

// Carries the same type as a plain ambient light; what differs is the negated direction in
// position.
QvLight qvLightMakeAmbientDir(float x, float y, float z, float r, float g, float b) {
    QvLight light{};
    light.typeWord = QV_LIGHT_AMBIENT;
    Set4(light.position, -x, -y, -z, 1.0f);
    Set4(light.diffuse, r, g, b, 1.0f);
    Set4(light.range, 0.0f, 0.0f, 0.0f, 1.0f);
    return light;
}

QvLight qvLightMakeDirectional(float x, float y, float z, float dr, float dg, float db, float da,
                               float sr, float sg, float sb, float sa) {
    QvLight light{};
    light.typeWord = QV_LIGHT_DIRECTIONAL;
    // Stored pointing back along the given direction: (0, -1, 0) becomes y = 1.
    Set4(light.position, -x, -y, -z, 1.0f);
    Set4(light.diffuse, dr, dg, db, da);
    Set4(light.specular, sr, sg, sb, sa);
    Set4(light.range, 0.0f, 0.0f, 0.0f, 1.0f);
    return light;
}

QvLight qvLightMakePoint(float x, float y, float z, float inner, float outer, float dr, float dg,
                         float db, float da, float sr, float sg, float sb, float sa) {
    QvLight light{};
    light.typeWord = QV_LIGHT_POINT;
    Set4(light.position, x, y, z, 1.0f);
    Set4(light.diffuse, dr, dg, db, da);
    Set4(light.specular, sr, sg, sb, sa);
    SetRangeWords(&light, inner, outer);
    return light;
}

// Replaces the low byte and keeps the upper 24 bits: code 3 turns 0x205 into 0x201. A code outside
// the table stores type 0.
void qvLightSetType(QvLight* light, int32_t code) {
    uint32_t type = 0;
    for (const TypeCode& tc : kTypeCodes) {
        if (tc.code == code) type = tc.type;
    }
    light->typeWord = (light->typeWord & ~0xFFu) | type;
}

// Returns 0 for a type outside the table, so an unknown code given to qvLightSetType reads back as
// 0.
int32_t qvLightGetType(const QvLight* light) {
    const uint32_t type = light->typeWord & 0xFFu;
    for (const TypeCode& tc : kTypeCodes) {
        if (tc.type == type) return tc.code;
    }
    return 0;
}

// Overwrites any position set earlier, since both use the same field.
void qvLightSetDirection(QvLight* light, const QvVector* v) {
    Set4(light->position, -v->x, -v->y, -v->z, 1.0f);
}

// Undoes the stored negation; w is set to 1 without reading the field.
void qvLightGetDirection(QvVector4* out, const QvLight* light) {
    *out = {-light->position[0], -light->position[1], -light->position[2], 1.0f};
}

void qvLightSetPosition(QvLight* light, const QvVector* v) {
    Set4(light->position, v->x, v->y, v->z, 1.0f);
}

void qvLightGetPosition(QvVector4* out, const QvLight* light) {
    *out = {light->position[0], light->position[1], light->position[2], 1.0f};
}

// Kept in its own field and not negated, unlike the main direction.
void qvLightSetSpotDirection(QvLight* light, const QvVector* v) {
    Set4(light->spotDirection, v->x, v->y, v->z, 1.0f);
}

void qvLightGetSpotDirection(QvVector4* out, const QvLight* light) {
    *out = {light->spotDirection[0], light->spotDirection[1], light->spotDirection[2], 1.0f};
}

void qvLightSetColor(QvLight* light, const QvVector4* colour) {
    Set4(light->diffuse, colour->x, colour->y, colour->z, colour->w);
}

void qvLightGetColor(QvVector4* out, const QvLight* light) {
    *out = {light->diffuse[0], light->diffuse[1], light->diffuse[2], light->diffuse[3]};
}

void qvLightSetSpecular(QvLight* light, const QvVector4* colour) {
    Set4(light->specular, colour->x, colour->y, colour->z, colour->w);
}

void qvLightGetSpecular(QvVector4* out, const QvLight* light) {
    *out = {light->specular[0], light->specular[1], light->specular[2], light->specular[3]};
}

void qvLightSetRange(QvLight* light, float inner, float outer) {
    SetRangeWords(light, inner, outer);
}

// Takes the other bound from its plain slot and rewrites all four values. On a cleared light that
// bound is 0 until it is set.
void qvLightSetInner(QvLight* light, float inner) { SetRangeWords(light, inner, light->range[3]); }
void qvLightSetOuter(QvLight* light, float outer) { SetRangeWords(light, light->range[2], outer); }
float qvLightGetInner(const QvLight* light) { return light->range[2]; }
float qvLightGetOuter(const QvLight* light) { return light->range[3]; }
void qvLightSetParam(QvLight* light, float f) { light->param = f; }
float qvLightGetParam(const QvLight* light) { return light->param; }
void qvLightSetSpotA(QvLight* light, int32_t n) { light->spotA = n; }
void qvLightSetSpotB(QvLight* light, int32_t n) { light->spotB = n; }
int32_t qvLightGetSpotA(const QvLight* light) { return light->spotA; }
int32_t qvLightGetSpotB(const QvLight* light) { return light->spotB; }
