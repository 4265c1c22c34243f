/*
 * Builds quaternions from axes and angle sets, multiplies them, and turns them into matrices and
 * back into angles. The way back runs LckQuatToEuler16 through LckMtxFromQuat and LckMtxToEuler.
 * Directions become yaw and pitch without a quaternion. Nothing here normalises a quaternion, so
 * its length is the caller's concern.
 */
#include "effects/base/maths/lck_quat.h"

#include <cmath>

#include "effects/base/maths/lck_angle.h"

namespace {

// An angle quantised to 16-bit units, back in radians.
float Quantised(float a, float b) { return float(LckAtan2_16(a, b)) * LCK_ANGLE_TO_RAD; }

}  // namespace

void LckQuatFromAxisAngle(LckQuat* dst, const LckVec3* axis, int32_t angle) {
    const float h = float(angle) * LCK_ANGLE_TO_RAD * 0.5f;
    const float length = std::sqrt(axis->x * axis->x + axis->y * axis->y + axis->z * axis->z);
    // Dividing by the length lets the axis have any size. Axis (0, 2, 0) with angle 16384 gives h
    // = 0.785, f = 0.354, and so y = w = 0.707.
    const float f = length != 0.0f ? std::sin(h) / length : 0.0f;
    *dst = {axis->x * f, axis->y * f, axis->z * f, std::cos(h)};
}

void LckQuatFromAxisAngleXyz(LckQuat* dst, float x, float y, float z, int32_t angle) {
    const LckVec3 axis = {x, y, z, 1.0f};
    LckQuatFromAxisAngle(dst, &axis, angle);
}

void LckQuatFromEuler16(LckQuat* dst, const LckAngles* angles) {
    float sx, cx, sy, cy, sz, cz;
    // The shift rounds down, so an odd angle loses half a unit: 3 becomes 1 and -3 becomes -2.
    LckSinCos16(&sx, &cx, angles->x >> 1);
    LckSinCos16(&sy, &cy, angles->y >> 1);
    LckSinCos16(&sz, &cz, angles->z >> 1);
    dst->w = cx * cy * cz + sx * sy * sz;
    dst->x = sx * cy * cz - cx * sy * sz;
    dst->y = cx * sy * cz + sx * cy * sz;
    dst->z = cx * cy * sz - sx * sy * cz;
}

void LckQuatMul(LckQuat* dst, const LckQuat* a, const LckQuat* b) {
    // Every output needs all the inputs, so both are copied first; LckQuatMulBy relies on this
    // when it passes dst as a.
    const LckQuat p = *a, q = *b;
    dst->w = p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z;
    dst->x = p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y;
    dst->y = p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z;
    dst->z = p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x;
}

void LckQuatMulBy(LckQuat* dst, const LckQuat* b) { LckQuatMul(dst, dst, b); }

void LckQuatConjugate(LckQuat* dst, const LckQuat* src) {
    *dst = {-src->x, -src->y, -src->z, src->w};
}

void LckMtxFromQuat(LckMatrix* dst, const LckQuat* q) {
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    float* m = dst->m;
    // The diagonal has this form for a quaternion of length 1, and q is used as given.
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y - w * z);
    m[2] = -2.0f * (x * z + w * y);
    m[3] = 0.0f;
    m[4] = 2.0f * (x * y + w * z);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (w * x - y * z);
    m[7] = 0.0f;
    m[8] = 2.0f * (w * y - x * z);
    m[9] = -2.0f * (w * x + y * z);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
    m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

void LckMtxToEuler(LckVec3* dst, const LckMatrix* m, int32_t i, int32_t j, int32_t k) {
    // One bad index replaces the whole order. Repeated indices are not caught, so pass three
    // different axes.
    if (uint32_t(i) > 2 || uint32_t(j) > 2 || uint32_t(k) > 2) i = 0, j = 1, k = 2;
    const float* e = m->m;
    // For a pure rotation c is the size of the middle angle's cosine.
    const float c = float(std::sqrt(double(e[5 * i]) * e[5 * i] + double(e[4 * i + j]) * e[4 * i + j]));
    if (c > 0.0016f) {
        dst->x = Quantised(e[4 * j + k], e[5 * k]);
        dst->y = Quantised(-e[4 * i + k], c);
        dst->z = Quantised(e[4 * i + j], e[5 * i]);
    } else {
        // With the middle angle within about 0.09 degrees of a quarter turn, the outer two turn
        // about the same line and cannot be told apart. The whole turn is given to x, and z is set
        // to 0.
        dst->x = Quantised(-e[4 * k + j], e[5 * j]);
        dst->y = Quantised(-e[4 * i + k], c);
        dst->z = 0.0f;
    }
}

void LckQuatToEuler16(LckAngles* dst, const LckQuat* q) {
    LckMatrix m;
    LckMtxFromQuat(&m, q);
    LckVec3 r;
    LckMtxToEuler(&r, &m);
    dst->x = LckRadToAngle(r.x);
    dst->y = LckRadToAngle(r.y);
    dst->z = LckRadToAngle(r.z);
    dst->w = 0;
}

void LckDirToAngles(LckAngles* dst, float dx, float dy, float dz) {
    dst->y = LckAtan2_16(dx, dz);
    // A positive dy gives a negative pitch: direction (0, 1, 0) yields y = 0 and x = -16383.
    dst->x = -LckAtan2_16(dy, std::sqrt(dx * dx + dz * dz));
    dst->z = 0;
}

void LckLookAngles(LckAngles* dst, const LckVec3* from, const LckVec3* to) {
    // Equal points give a zero direction, for which atan2 answers 0, so all three angles are 0.
    LckDirToAngles(dst, to->x - from->x, to->y - from->y, to->z - from->z);
}
