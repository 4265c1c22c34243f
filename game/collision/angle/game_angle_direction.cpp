// Directions to angles, and the single-angle helpers.
#include <cmath>

#include "game/collision/angle/game_angle.h"
#include "graphics/lib/math/qv_rotation_convert.h"

namespace Math {

// Turns directions into pairs of 16-bit angles and works with single headings. The direction
// functions share AnglePair, which takes the first angle from two components and passes it to
// SecondAngle for the other. SecondAngle avoids the root by scaling w with the sine or cosine of
// a, whichever is larger in size, so the divisor never gets near zero.
QvAngle SecondAngle(QvAngle a, float u, float v, float w) {
    float e, r;
    if (((a + 0x2000) & 0x4000) != 0) {
        e = qvSin(a);
        r = u;
    } else {
        e = qvCos(a);
        r = v;
    }
    QvAngle b = qvAtan2(w * e, r);
    // A negative e negates both arguments, which puts the result half a turn off. For u = -1, v =
    // 0, w = 1, qvAtan2(-1, -1) gives -0x6000, and this brings it to 0x2000.
    if (e < 0.0f) b = int16_t(uint16_t(b - 0x8000));
    return b;
}

namespace {

// The first angle qvAtan2(u, v) and the second by the two-angle rule.
void AnglePair(float u, float v, float w, QvAngle* first, QvAngle* second) {
    const QvAngle a = qvAtan2(u, v);
    *first = a;
    *second = SecondAngle(a, u, v, w);
}

}  // namespace

// y is negated because pitch is positive downward: (0, -1, 1) gives heading 0 and pitch 0x2000.
void DirToYawPitch(float x, float y, float z, QvAngle* outX, QvAngle* outY) {
    AnglePair(x, z, -y, outY, outX);
}

void DirToAnglesXY(float x, float y, float z, QvAngle* outX, QvAngle* outY) {
    AnglePair(-y, z, x, outX, outY);
}

// Z is the first angle found here, although it is the last parameter.
void DirToAnglesZY(float x, float y, float z, QvAngle* outY, QvAngle* outZ) {
    AnglePair(y, x, -z, outZ, outY);
}

void DirToAnglesXZ(float x, float y, float z, QvAngle* outX, QvAngle* outZ) {
    AnglePair(z, y, -x, outX, outZ);
}

void DirToAnglesZX(float x, float y, float z, QvAngle* outX, QvAngle* outZ) {
    AnglePair(-x, y, z, outZ, outX);
}

void DirToAnglesYZ(float x, float y, float z, QvAngle* outY, QvAngle* outZ) {
    AnglePair(-z, x, y, outY, outZ);
}

QvAngle QuatYaw(const QvQuaternion* q) {
    QvMatrix m;
    qvQuatToMatrix(&m, q);
    const QvVector forward = {0.0f, 0.0f, 1.0f};
    QvVector4 z;
    qvMtxTransformVector(&z, &m, &forward);
    return qvAtan2(z.x, z.z);
}

QvAngle YawTo(const QvVector4* a, const QvVector4* b) {
    return qvAtan2(b->x - a->x, b->z - a->z) & 0xFFFF;
}

// The 16-bit wrap picks the shorter way round: 0xF000 to 0x1000 gives 0x2000. An exact half turn
// gives -0x8000.
QvAngle AngleDiff(QvAngle a, QvAngle b) { return int16_t(uint16_t(uint32_t(b) - uint32_t(a))); }

QvAngle TurnTowards(QvAngle current, QvAngle target, QvAngle step) {
    const QvAngle from = current & 0xFFFF;
    QvAngle d = AngleDiff(from, target);
    if (d > step) d = step;
    if (d < -step) d = -step;
    // May leave the 16-bit range: 0xFFF0 towards 0x0010 with step 0x100 gives 0x10010.
    return from + d;
}

void RotationBetween(QvQuaternion* out, const QvVector4* a, const QvVector4* b) {
    const QvVector va = {a->x, a->y, a->z};
    const QvVector vb = {b->x, b->y, b->z};
    // Nearly opposite directions leave no well-defined axis to turn about.
    if (qvVecDot(&va, &vb) > -0.999f) {
        qvQuatFromTwoVectors(out, &va, &vb);
    } else {
        *out = {0.0f, qvSin(0x4000), 0.0f, qvCos(0x4000)};
    }
}

void AnglesToRotation(QvQuaternion* out, QvAngle x, QvAngle y, QvAngle z) {
    constexpr double kHalfUnitToRad = (1.0 / 65536.0) * 2.0 * M_PI;
    // The shift halves the angle, as a quaternion needs: 0x4000 becomes 0x2000, a sine and cosine
    // of pi/4.
    const double hx = double(x >> 1) * kHalfUnitToRad;
    const double hy = double(y >> 1) * kHalfUnitToRad;
    const double hz = double(z >> 1) * kHalfUnitToRad;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    out->w = float(cx * cy * cz + sx * sy * sz);
    out->x = float(sx * cy * cz - cx * sy * sz);
    out->y = float(cx * sy * cz + sx * cy * sz);
    out->z = float(cx * cy * sz - sx * sy * cz);
}

}  // namespace Math
