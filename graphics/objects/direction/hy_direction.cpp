/*
 * Works on the x, y and z of 4-float vectors; w is ignored on input and set on output, 0 for a
 * difference and 1 for a point. HyDistance and HyAnglesBetweenPoints both start with HyVecSub and
 * pass the difference on to the length and angle helpers. No state is kept between calls.
 */
#include "graphics/objects/direction/hy_direction.h"

#include <cmath>

namespace {

QvVector Xyz(const QvVector4& v) { return {v.x, v.y, v.z}; }

}  // namespace

void HyVecSub(QvVector4* out, const QvVector4* a, const QvVector4* b) {
    *out = {a->x - b->x, a->y - b->y, a->z - b->z, 0.0f};
}

float HyVecLength(const QvVector4* v) {
    const QvVector p = Xyz(*v);
    return qvVecLength(&p);
}

float HyLength3(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

float HyDistance(const QvVector4* a, const QvVector4* b) {
    QvVector4 d;
    HyVecSub(&d, a, b);
    return HyVecLength(&d);
}

QvAngle HyDirectionToAnglesXYZ(QvAngleVector* out, float x, float y, float z) {
    const QvAngle yaw = qvAtan2(x, z);
    // The horizontal length is never negative, so pitch stays within a quarter turn of level. The
    // direction (0, 1, 1) gives yaw 0 and pitch -0x2000, 45 degrees up.
    const QvAngle pitch = -qvAtan2(y, std::sqrt(x * x + z * z));
    qvAngVecSet(out, pitch, yaw, 0);
    return pitch;
}

QvAngle HyDirectionToAngles(QvAngleVector* out, const QvVector4* v) {
    return HyDirectionToAnglesXYZ(out, v->x, v->y, v->z);
}

QvAngle HyAnglesBetweenPoints(QvAngleVector* out, const QvVector4* from, const QvVector4* to) {
    QvVector4 d;
    HyVecSub(&d, to, from);
    return HyDirectionToAngles(out, &d);
}

void HyPointAlong(QvVector4* out, const QvVector4* from, const QvVector4* to, float distance) {
    QvVector dir = {to->x - from->x, to->y - from->y, to->z - from->z};
    qvVecNormalize(&dir, &dir);
    *out = {from->x + dir.x * distance, from->y + dir.y * distance, from->z + dir.z * distance,
            1.0f};
}
