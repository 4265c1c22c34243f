// Quaternion arithmetic, logarithm and exponential.
#include "graphics/lib/math/qv_quaternion.h"

#include <cmath>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_quat_angle.h"
#include "graphics/lib/math/qv_scalar.h"

void qvQuatSet(QvQuaternion* q, float x, float y, float z, float w) { *q = {x, y, z, w}; }
void qvQuatCopy(QvQuaternion* dst, const QvQuaternion* src) { *dst = *src; }
void qvQuatIdentity(QvQuaternion* q) { *q = {0.0f, 0.0f, 0.0f, 1.0f}; }

void qvQuatMultiply(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b) {
    qvQuatMultiplyC(dst, b, a);
}

void qvQuatMultiplyC(QvQuaternion* dst, const QvQuaternion* p, const QvQuaternion* q) {
    // Operand order matters: (1, 0, 0, 0) times (0, 1, 0, 0) gives (0, 0, 1, 0), and swapping them
    // gives (0, 0, -1, 0). Working from copies lets dst be either source.
    const QvQuaternion P = *p, Q = *q;
    *dst = {P.w * Q.x + P.x * Q.w + P.y * Q.z - P.z * Q.y,
            P.w * Q.y - P.x * Q.z + P.y * Q.w + P.z * Q.x,
            P.w * Q.z + P.x * Q.y - P.y * Q.x + P.z * Q.w,
            P.w * Q.w - P.x * Q.x - P.y * Q.y - P.z * Q.z};
}

void qvQuatConjugate(QvQuaternion* dst, const QvQuaternion* src) {
    *dst = {-src->x, -src->y, -src->z, src->w};
}

void qvQuatScale(QvQuaternion* dst, const QvQuaternion* src, float s) {
    *dst = {src->x * s, src->y * s, src->z * s, src->w * s};
}

void qvQuatAdd(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b) {
    *dst = {a->x + b->x, a->y + b->y, a->z + b->z, a->w + b->w};
}

void qvQuatSub(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b) {
    *dst = {a->x - b->x, a->y - b->y, a->z - b->z, a->w - b->w};
}

// A product of two floats is exact in double, so nearly cancelling terms lose much less than in
// the float sum used by LengthSq.
float qvQuatDot(const QvQuaternion* a, const QvQuaternion* b) {
    return float(double(a->x) * b->x + double(a->y) * b->y + double(a->z) * b->z +
                 double(a->w) * b->w);
}

namespace {
float LengthSq(const QvQuaternion& q) { return q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w; }
}  // namespace

float qvQuatLength(const QvQuaternion* q) { return std::sqrt(LengthSq(*q)); }

int qvQuatInverse(QvQuaternion* dst, const QvQuaternion* src) {
    const float sq = LengthSq(*src);
    // The negated test catches NaN as well as zero. Components around 1e-23 also land here,
    // because their squares underflow to 0 in float.
    if (!(sq > 0.0f)) {
        *dst = {0.0f, 0.0f, 0.0f, 0.0f};
        return 0;
    }
    *dst = {-src->x / sq, -src->y / sq, -src->z / sq, src->w / sq};
    return 1;
}

int qvQuatInverseC(QvQuaternion* dst, const QvQuaternion* src) { return qvQuatInverse(dst, src); }

int qvQuatNormalize(QvQuaternion* dst, const QvQuaternion* src) {
    const float sq = LengthSq(*src);
    if (!(sq > 0.0f)) {
        *dst = {0.0f, 0.0f, 0.0f, 0.0f};
        return 0;
    }
    // The root and reciprocal are worked out in double and rounded once, then one common factor
    // scales all four components.
    qvQuatScale(dst, src, qvRsqrtCore(sq));
    return 1;
}

void qvQuatLog(QvQuaternion* dst, const QvQuaternion* q) {
    // fmax returns its other operand when given NaN, so a NaN w becomes -1 and acos always gets a
    // value in its domain.
    const double w = std::fmin(1.0, std::fmax(-1.0, double(q->w)));
    const QvAngle theta = qvQuatAngleUnits(std::acos(w) * double(kQvRadToAngle));
    const float s = qvSinCore(theta);
    // The vector part of a unit quaternion is axis * sin(theta), so theta / sin(theta) turns it
    // into axis * theta. For (1, 0, 0, 0) theta is a quarter turn, k is about 1.571 and the result
    // is (1.571, 0, 0, 0). A zero sine leaves no axis to recover and would divide by zero.
    if (s > 0.0f) {
        const float k = float(theta) * kQvAngleToRad / s;
        *dst = {q->x * k, q->y * k, q->z * k, 0.0f};
    } else {
        *dst = {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

// Undoes qvQuatLog: the vector's length is the angle and its direction the axis. For (1.571, 0, 0)
// the sine is about 1 and k about 0.637, which gives back (1, 0, 0, 0). The angle is used as it
// stands, not halved, so it is half the rotation angle.
void qvQuatExp(QvQuaternion* dst, const QvQuaternion* v) {
    const float n = qvSqrtSigned(v->x * v->x + v->y * v->y + v->z * v->z);
    float s, c;
    qvSinCosCore(qvRadToAngle(n), &s, &c);
    // A zero vector has no direction to divide out; only the cosine remains, which yields the
    // identity.
    if (n > 0.0f) {
        const float k = s * (1.0f / n);
        *dst = {v->x * k, v->y * k, v->z * k, c};
    } else {
        *dst = {0.0f, 0.0f, 0.0f, c};
    }
}
