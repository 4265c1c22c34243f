/*
 * Adds, subtracts and negates angle triples one component at a time, with Add and Sub doing the
 * arithmetic. The in-place forms store a finished triple, either from the value-returning sum or
 * difference or from an initialiser list, so v and a may be the same vector.
 */
#include "graphics/lib/math/qv_angle_vector.h"

#include <cstdint>

namespace {
// Two's-complement wrap without signed overflow.
QvAngle Add(QvAngle a, QvAngle b) { return QvAngle(uint32_t(a) + uint32_t(b)); }
QvAngle Sub(QvAngle a, QvAngle b) { return QvAngle(uint32_t(a) - uint32_t(b)); }
}  // namespace

void qvAngVecSet(QvAngleVector* v, QvAngle x, QvAngle y, QvAngle z) { *v = {x, y, z}; }
void qvAngVecCopy(QvAngleVector* dst, const QvAngleVector* src) { *dst = *src; }

QvAngleVector* qvAngVecAdd(QvAngleVector* v, const QvAngleVector* a) {
    *v = qvAngVecSum(v, a);
    return v;
}

QvAngleVector* qvAngVecAddXYZ(QvAngleVector* v, QvAngle x, QvAngle y, QvAngle z) {
    *v = {Add(v->x, x), Add(v->y, y), Add(v->z, z)};
    return v;
}

QvAngleVector* qvAngVecSub(QvAngleVector* v, const QvAngleVector* a) {
    *v = qvAngVecDifference(v, a);
    return v;
}

QvAngleVector* qvAngVecSubXYZ(QvAngleVector* v, QvAngle x, QvAngle y, QvAngle z) {
    *v = {Sub(v->x, x), Sub(v->y, y), Sub(v->z, z)};
    return v;
}

QvAngleVector qvAngVecSum(const QvAngleVector* a, const QvAngleVector* b) {
    return {Add(a->x, b->x), Add(a->y, b->y), Add(a->z, b->z)};
}

QvAngleVector qvAngVecDifference(const QvAngleVector* a, const QvAngleVector* b) {
    return {Sub(a->x, b->x), Sub(a->y, b->y), Sub(a->z, b->z)};
}

// Subtracting from 0 in unsigned arithmetic maps 0x80000000 to itself, where a signed minus would
// overflow.
QvAngleVector qvAngVecNegated(const QvAngleVector* v) {
    return {Sub(0, v->x), Sub(0, v->y), Sub(0, v->z)};
}
