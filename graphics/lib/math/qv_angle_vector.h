// Euler angle triples in angle units, and their wrapping integer operators.
#pragma once

#include <type_traits>

#include "graphics/lib/math/qv_angle.h"

struct QvAngleVector {
    QvAngle x, y, z;
};

static_assert(sizeof(QvAngleVector) == 12 && std::is_standard_layout_v<QvAngleVector>);

void qvAngVecSet(QvAngleVector* v, QvAngle x, QvAngle y, QvAngle z);
void qvAngVecCopy(QvAngleVector* dst, const QvAngleVector* src);
// v += a, v -= a; both return v. Arithmetic wraps modulo 2^32.
QvAngleVector* qvAngVecAdd(QvAngleVector* v, const QvAngleVector* a);
QvAngleVector* qvAngVecAddXYZ(QvAngleVector* v, QvAngle x, QvAngle y, QvAngle z);
QvAngleVector* qvAngVecSub(QvAngleVector* v, const QvAngleVector* a);
QvAngleVector* qvAngVecSubXYZ(QvAngleVector* v, QvAngle x, QvAngle y, QvAngle z);
QvAngleVector qvAngVecSum(const QvAngleVector* a, const QvAngleVector* b);
QvAngleVector qvAngVecDifference(const QvAngleVector* a, const QvAngleVector* b);
QvAngleVector qvAngVecNegated(const QvAngleVector* v);
