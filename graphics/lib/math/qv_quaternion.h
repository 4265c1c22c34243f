// Quaternions (x, y, z, w; w the scalar part) and their arithmetic and
// interpolation.
//
// Products follow the Hamilton rule and R(p (x) q) = R(p) * R(q): q acts
// first. The interface product qvQuatMultiply(dst, a, b) is b (x) a (a acts
// first); the core product qvQuatMultiplyC(dst, p, q) is p (x) q. Every dst
// may be the same quaternion as a source.
#pragma once

#include <type_traits>

struct QvQuaternion {
    float x, y, z, w;
};

static_assert(sizeof(QvQuaternion) == 16 && std::is_standard_layout_v<QvQuaternion>);

void qvQuatSet(QvQuaternion* q, float x, float y, float z, float w);
void qvQuatCopy(QvQuaternion* dst, const QvQuaternion* src);
void qvQuatIdentity(QvQuaternion* q);
void qvQuatMultiply(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b);
void qvQuatMultiplyC(QvQuaternion* dst, const QvQuaternion* p, const QvQuaternion* q);
void qvQuatConjugate(QvQuaternion* dst, const QvQuaternion* src);
void qvQuatScale(QvQuaternion* dst, const QvQuaternion* src, float s);
void qvQuatAdd(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b);
void qvQuatSub(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b);
float qvQuatDot(const QvQuaternion* a, const QvQuaternion* b);  // double accumulation
float qvQuatLength(const QvQuaternion* q);
// Conjugate / squared length; returns 1, or 0 with dst = (0, 0, 0, 0) when
// the squared length is 0 or not a number.
int qvQuatInverse(QvQuaternion* dst, const QvQuaternion* src);
int qvQuatInverseC(QvQuaternion* dst, const QvQuaternion* src);
// src / |src|; returns 1, or 0 with dst = (0, 0, 0, 0) as above.
int qvQuatNormalize(QvQuaternion* dst, const QvQuaternion* src);
// Logarithm of a unit quaternion: (axis * angle, 0); w is clamped to
// -1 .. 1 first, so rounding just past unit length gives 0 rather than NaN.
void qvQuatLog(QvQuaternion* dst, const QvQuaternion* q);
// Exponential of a pure quaternion (w of v is not read).
void qvQuatExp(QvQuaternion* dst, const QvQuaternion* v);

// Interpolation.
// normalise(a + (b - a) * t), no sign correction.
void qvQuatLerp(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b, float t);
// a * (1 - t) +/- b * t (sign of a.b), normalised; returns the normalise
// result.
int qvQuatNlerpC(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b, float t);
// Fast spherical interpolation along the shorter arc, no trigonometric calls.
void qvQuatSlerp(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b, float t);
void qvQuatSlerpC(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b, float t);
// Angle-based spherical interpolation; no arc choice, no normalisation.
void qvQuatSlerpExactC(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b, float t);
// slerp(slerp(q0, q1, t), slerp(a, b, t), 2t(1 - t)).
void qvQuatSquadC(QvQuaternion* dst, const QvQuaternion* q0, const QvQuaternion* a,
                  const QvQuaternion* b, const QvQuaternion* q1, float t);
// The inner control point of q for qvQuatSquadC.
void qvQuatSquadControlC(QvQuaternion* dst, const QvQuaternion* prev, const QvQuaternion* q,
                         const QvQuaternion* next);
