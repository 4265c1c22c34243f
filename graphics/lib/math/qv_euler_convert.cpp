// Euler angles <-> quaternions and matrices.
#include <cmath>

#include "graphics/lib/math/qv_rotation_convert.h"

namespace {

// Sines and cosines of half of each angle, the only input the quaternion products below need. This
// keeps the choice of sine routine apart from the choice of rotation order.
struct HalfAngles {
    float sx, cx, sy, cy, sz, cz;
};

// Half-angle pairs from the quadrant polynomials (interface builders).
HalfAngles Halves(QvAngle x, QvAngle y, QvAngle z) {
    HalfAngles h;
    // The shift drops the lowest bit, so angles 0 and 1 give the same half angle.
    qvSinCos(&h.sx, &h.cx, x >> 1);
    qvSinCos(&h.sy, &h.cy, y >> 1);
    qvSinCos(&h.sz, &h.cz, z >> 1);
    return h;
}

// Half-angle pairs from the octant polynomials; zero angles skip the call.
void CoreHalf(QvAngle a, float* s, float* c) {
    // A zero angle gets exact values, so its factor in the product is exactly the identity.
    if (a == 0) {
        *s = 0.0f;
        *c = 1.0f;
    } else {
        // The angle comes first in this call but last in qvSinCos.
        qvSinCosCore(a >> 1, s, c);
    }
}

HalfAngles CoreHalves(QvAngle x, QvAngle y, QvAngle z) {
    HalfAngles h;
    CoreHalf(x, &h.sx, &h.cx);
    CoreHalf(y, &h.sy, &h.cy);
    CoreHalf(z, &h.sz, &h.cz);
    return h;
}

// q = qz (x) qy (x) qx
QvQuaternion ZYX(const HalfAngles& h) {
    return {h.sx * h.cy * h.cz - h.cx * h.sy * h.sz, h.cx * h.sy * h.cz + h.sx * h.cy * h.sz,
            h.cx * h.cy * h.sz - h.sx * h.sy * h.cz, h.cx * h.cy * h.cz + h.sx * h.sy * h.sz};
}

// q = qy (x) qx (x) qz
QvQuaternion YXZ(const HalfAngles& h) {
    // Differs from ZYX only in the sign of the sz terms of x and y. With x = y = 90 degrees and z
    // = 0 both give (0.5, 0.5, -0.5, 0.5).
    return {h.sx * h.cy * h.cz + h.cx * h.sy * h.sz, h.cx * h.sy * h.cz - h.sx * h.cy * h.sz,
            h.cx * h.cy * h.sz - h.sx * h.sy * h.cz, h.cx * h.cy * h.cz + h.sx * h.sy * h.sz};
}

// q = qy (x) qz (x) qx
QvQuaternion YZX(const HalfAngles& h) {
    return {h.sx * h.cy * h.cz + h.cx * h.sy * h.sz, h.cx * h.sy * h.cz + h.sx * h.cy * h.sz,
            h.cx * h.cy * h.sz - h.sx * h.sy * h.cz, h.cx * h.cy * h.cz - h.sx * h.sy * h.sz};
}

// Half a radian angle in angle units.
QvAngle HalfUnits(float r) { return qvRadToAngle(r * 0.5f); }

// Halves the angle in radians before converting it, unlike Halves, which shifts an angle already
// in angle units.
HalfAngles RadHalves(const QvVector& v) {
    HalfAngles h;
    qvSinCos(&h.sx, &h.cx, HalfUnits(v.x));
    qvSinCos(&h.sy, &h.cy, HalfUnits(v.y));
    qvSinCos(&h.sz, &h.cz, HalfUnits(v.z));
    return h;
}

float Atan2Rad(float y, float x) { return float(qvAtan2(y, x)) * kQvAngleToRad; }

}  // namespace

void qvQuatFromEuler(QvQuaternion* q, const QvAngleVector* a) {
    *q = ZYX(Halves(a->x, a->y, a->z));
}

void qvQuatFromEulerYXZ(QvQuaternion* q, const QvAngleVector* a) {
    *q = YXZ(Halves(a->x, a->y, a->z));
}

void qvQuatFromAngles(QvQuaternion* q, QvAngle x, QvAngle y, QvAngle z) {
    *q = ZYX(Halves(x, y, z));
}

void qvQuatFromAnglesYXZ(QvQuaternion* q, QvAngle x, QvAngle y, QvAngle z) {
    *q = YXZ(Halves(x, y, z));
}

void qvQuatFromEulerRad(QvQuaternion* q, const QvVector* v) { *q = ZYX(RadHalves(*v)); }
void qvQuatFromEulerRadYXZ(QvQuaternion* q, const QvVector* v) { *q = YXZ(RadHalves(*v)); }

// Works in radians throughout and leaves out->w untouched, so a caller that needs the full
// quaternion has to supply w itself.
void qvQuatVectorFromEulerRad(QvQuaternion* out, const QvVector* v) {
    HalfAngles h;
    h.sx = std::sin(v->x * 0.5f);
    h.cx = std::cos(v->x * 0.5f);
    h.sy = std::sin(v->y * 0.5f);
    h.cy = std::cos(v->y * 0.5f);
    h.sz = std::sin(v->z * 0.5f);
    h.cz = std::cos(v->z * 0.5f);
    const QvQuaternion r = ZYX(h);
    out->x = r.x;
    out->y = r.y;
    out->z = r.z;
}

void qvQuatFromEulerC(QvQuaternion* q, QvAngle x, QvAngle y, QvAngle z) {
    *q = ZYX(CoreHalves(x, y, z));
}

void qvQuatFromEulerYZXC(QvQuaternion* q, QvAngle x, QvAngle y, QvAngle z) {
    *q = YZX(CoreHalves(x, y, z));
}

void qvQuatFromEulerYXZC(QvQuaternion* q, QvAngle x, QvAngle y, QvAngle z) {
    *q = YXZ(CoreHalves(x, y, z));
}

// Reads m as R(k) * R(j) * R(i) and returns the turns about axes i, j, k in that order, in
// radians. The signs fit cyclic orders such as (0, 1, 2) and (2, 0, 1).
void qvMtxToEulerRadOrder(QvVector* out, const QvMatrix* m, const int32_t order[3]) {
    const int32_t i = order[0], j = order[1], k = order[2];
    // The unsigned cast turns negative indices into large values, so one comparison covers both
    // ends of the range.
    if (uint32_t(i) > 2 || uint32_t(j) > 2 || uint32_t(k) > 2) {
        *out = {0.0f, 0.0f, 0.0f};
        return;
    }
    auto R = [m](int r, int c) { return m->m[4 * c + r]; };
    const float cy = std::sqrt(R(i, i) * R(i, i) + R(j, i) * R(j, i));
    float e1, e3;
    // cy is the cosine of the middle angle. Near zero the outer two axes line up and only their
    // combined turn is defined, so e1 takes it all and e3 is 0. In order (0, 1, 2) with y = 90, x
    // = 30 and z = 10 degrees, e1 is 20.
    if (cy > 1.9073486e-6f) {
        e1 = Atan2Rad(R(k, j), R(k, k));
        e3 = Atan2Rad(R(j, i), R(i, i));
    } else {
        e1 = Atan2Rad(-R(j, k), R(j, j));
        e3 = 0.0f;
    }
    // cy is never negative, so the middle angle stays within a quarter turn either side of zero.
    const float e2 = Atan2Rad(-R(k, i), cy);
    *out = {e1, e2, e3};
}

void qvMtxToEulerRad(QvVector* out, const QvMatrix* m) {
    static constexpr int32_t kOrder[3] = {0, 1, 2};
    qvMtxToEulerRadOrder(out, m, kOrder);
}

void qvMtxToEulerRadYXZ(QvVector* out, const QvMatrix* m) {
    // With this order e.x is the turn about z, e.y about x and e.z about y, hence the reshuffle on
    // return.
    static constexpr int32_t kOrder[3] = {2, 0, 1};
    QvVector e;
    qvMtxToEulerRadOrder(&e, m, kOrder);
    *out = {e.y, e.z, e.x};
}

// Returns an equivalent triple, not necessarily the one the quaternion was built from: (0, 120, 0)
// degrees comes back as half turns about x and z with y = 60.
void qvQuatToEuler(QvAngleVector* angles, const QvQuaternion* q) {
    QvMatrix m;
    QvVector r;
    qvQuatToMatrix(&m, q);
    qvMtxToEulerRad(&r, &m);
    *angles = {qvRadToAngle(r.x), qvRadToAngle(r.y), qvRadToAngle(r.z)};
}

void qvQuatToEulerYXZ(QvAngleVector* angles, const QvQuaternion* q) {
    QvMatrix m;
    QvVector r;
    qvQuatToMatrix(&m, q);
    qvMtxToEulerRadYXZ(&r, &m);
    *angles = {qvRadToAngle(r.x), qvRadToAngle(r.y), qvRadToAngle(r.z)};
}
