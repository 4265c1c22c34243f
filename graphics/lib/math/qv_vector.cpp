/*
 * Implements vector arithmetic on plain float structs, without shared state. Results written
 * through a pointer are built as a complete temporary before the assignment, so an output may be
 * the same object as an input. The in-place and core operators are thin wrappers over the
 * value-returning ones, which therefore fix the rounding and the zero-divisor behaviour for them.
 * The two normalizing routines differ in how they treat a zero vector.
 */
#include "graphics/lib/math/qv_vector.h"

#include <cmath>

#include "graphics/lib/math/qv_scalar.h"

void qvVecSet(QvVector* v, float x, float y, float z) { *v = {x, y, z}; }
void qvPointSet(QvVector* v, float x, float y, float z) { *v = {x, y, z}; }
void qvVecCopy(QvVector* dst, const QvVector* src) { *dst = *src; }
void qvPointCopy(QvVector* dst, const QvVector* src) { *dst = *src; }
void qvVec4Copy(QvVector4* dst, const QvVector4* src) { *dst = *src; }
void qvVecZero(QvVector* v) { *v = {0.0f, 0.0f, 0.0f}; }
void qvVec4Zero(QvVector4* v) { *v = {0.0f, 0.0f, 0.0f, 0.0f}; }
void qvVec4ZeroC(QvVector4* v) { *v = {0.0f, 0.0f, 0.0f, 0.0f}; }

void qvVec2Set(float* p, float a, float b) {
    p[0] = a;
    p[1] = b;
}

// Both floats are read before either is written, so the ranges may overlap. With src at {1, 2, 3}
// and dst one float further on, the result is {1, 1, 2}; copying one by one would give {1, 1, 1}.
void qvVec2Copy(float* dst, const float* src) {
    const float a = src[0], b = src[1];
    dst[0] = a;
    dst[1] = b;
}

void qvVecAdd(QvVector* out, const QvVector* a, const QvVector* b) {
    // With b null, r refers to the old value of out, which stays intact until the whole sum has
    // been formed.
    const QvVector& r = b ? *b : *out;
    *out = {a->x + r.x, a->y + r.y, a->z + r.z};
}

void qvVecSub(QvVector* out, const QvVector* a, const QvVector* b) {
    // A null b changes the operand order too: a is then what gets subtracted, not what is
    // subtracted from.
    if (b) {
        *out = {a->x - b->x, a->y - b->y, a->z - b->z};
    } else {
        *out = {out->x - a->x, out->y - a->y, out->z - a->z};
    }
}

void qvVecScale(QvVector* out, float s, const QvVector* in) {
    const QvVector& v = in ? *in : *out;
    *out = {v.x * s, v.y * s, v.z * s};
}

// The weight t is not clamped, so t = 2 extrapolates to 2b - a. With a.x = 2, b.x = 10 and t =
// 0.25 the result is 10 * 0.25 + 2 * 0.75 = 4.
void qvVecLerp(QvVector* out, const QvVector* a, const QvVector* b, float t) {
    const float u = 1.0f - t;
    *out = {b->x * t + a->x * u, b->y * t + a->y * u, b->z * t + a->z * u};
}

namespace {
// Right-handed order: (1, 0, 0) x (0, 1, 0) = (0, 0, 1), and swapping the operands flips the sign.
// Returning by value is what lets callers assign the result to one of the operands.
QvVector Cross(const QvVector& a, const QvVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
}  // namespace

void qvVecCross(QvVector* out, const QvVector* a, const QvVector* b) {
    *out = b ? Cross(*a, *b) : Cross(*out, *a);
}

// Widening one factor makes the product double as well. (1e8, 1, -1e8) with (1, 1, 1) gives 1
// here, while summing in float, as qvPointDot does, loses the 1 and gives 0.
float qvVecDot(const QvVector* a, const QvVector* b) {
    return float(double(a->x) * b->x + double(a->y) * b->y + double(a->z) * b->z);
}

float qvVecLength(const QvVector* v) { return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z); }
float qvVecLength3(const QvVector* v) { return qvVecLength(v); }

void qvVecNormalize(QvVector* out, const QvVector* in) {
    // A copy rather than a reference, so the components survive when in is null or equals out.
    const QvVector p = in ? *in : *out;
    const float q = p.x * p.x + p.y * p.y + p.z * p.z;
    // A zero q would divide by zero, and a q of exactly 1 needs no work. In these cases, as for
    // NaN, the copy below runs only if out does not already hold the input.
    if (q != 0.0f && q != 1.0f && !std::isnan(q)) {
        // For (3, 0, 4), q is 25 and len is 5, giving (0.6, 0, 0.8).
        const float len = std::sqrt(q);
        *out = {p.x / len, p.y / len, p.z / len};
    } else if (in && in != out) {
        *out = p;
    }
}

void qvVecNormalizeSelf(QvVector* v) { qvVecNormalize(v, v); }

void qvVecNormalizeSelf3(QvVector* v) {
    QvVector t = *v;  // the w = 1.0 of the wide copy plays no part in the result
    qvVecNormalize(&t, nullptr);
    *v = t;
}

void qvPointAdd(QvVector* out, const QvVector* a, const QvVector* b) {
    *out = {a->x + b->x, a->y + b->y, a->z + b->z};
}

void qvPointDiff(QvVector* out, const QvVector* a, const QvVector* b) {
    *out = {a->x - b->x, a->y - b->y, a->z - b->z};
}

void qvPointAddScaled(QvVector* out, const QvVector* a, const QvVector* b, float s) {
    *out = {a->x + b->x * s, a->y + b->y * s, a->z + b->z * s};
}

void qvPointScale(QvVector* out, const QvVector* v, float s) {
    *out = {v->x * s, v->y * s, v->z * s};
}

void qvPointCross(QvVector* out, const QvVector* a, const QvVector* b) { *out = Cross(*a, *b); }

float qvPointDot(const QvVector* a, const QvVector* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

float qvPointLengthSq(const QvVector* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }

float qvPointLength(const QvVector* v) { return qvSqrtSigned(qvPointLengthSq(v)); }

float qvPointDistance(const QvVector* a, const QvVector* b) {
    const QvVector d = {a->x - b->x, a->y - b->y, a->z - b->z};
    return qvSqrtSigned(qvPointLengthSq(&d));
}

float qvPointDistanceSq(const QvVector* a, const QvVector* b) {
    // One operand is widened before each subtraction, so the differences are also taken in double;
    // qvPointDistance subtracts in float.
    const double dx = double(a->x) - b->x, dy = double(a->y) - b->y, dz = double(a->z) - b->z;
    return float(dx * dx + dy * dy + dz * dz);
}

// Unlike qvVecNormalize, this needs a non-null input and replaces a zero vector by zeros instead
// of keeping it; the return value tells the caller whether a direction exists.
int qvPointNormalize(QvVector* out, const QvVector* in) {
    const float q = qvPointLengthSq(in);
    // Written as a negated comparison so that NaN takes this branch along with zero.
    if (!(q > 0.0f)) {
        *out = {0.0f, 0.0f, 0.0f};
        return 0;
    }
    const float r = qvRsqrtCore(q);
    *out = {in->x * r, in->y * r, in->z * r};
    return 1;
}

QvVector qvVecSum(const QvVector* a, const QvVector* b) {
    return {a->x + b->x, a->y + b->y, a->z + b->z};
}

QvVector qvVecDifference(const QvVector* a, const QvVector* b) {
    return {a->x - b->x, a->y - b->y, a->z - b->z};
}

QvVector qvVecProduct(const QvVector* a, const QvVector* b) {
    return {a->x * b->x, a->y * b->y, a->z * b->z};
}

QvVector qvVecScaled(const QvVector* v, float s) { return {v->x * s, v->y * s, v->z * s}; }

QvVector qvVecQuotient(const QvVector* a, const QvVector* b) {
    return {a->x / b->x, a->y / b->y, a->z / b->z};
}

// Multiplying by a rounded reciprocal can differ in the last bit from the direct division in
// qvVecQuotient. With s = 0 the factor is infinite, so (6, 0, 2) becomes (inf, NaN, inf).
QvVector qvVecDivided(const QvVector* v, float s) { return qvVecScaled(v, 1.0f / s); }

QvVector qvVecNegated(const QvVector* v) { return {-v->x, -v->y, -v->z}; }

// The operand may be v itself, which doubles the vector: qvVecSum returns a finished value before
// v is assigned. The caller gets a copy of the new value, not a reference to v.
QvVector qvVecAddSelf(QvVector* v, const QvVector* a) { return *v = qvVecSum(v, a); }
QvVector qvVecSubSelf(QvVector* v, const QvVector* a) { return *v = qvVecDifference(v, a); }
QvVector qvVecMulSelf(QvVector* v, const QvVector* a) { return *v = qvVecProduct(v, a); }
QvVector qvVecDivSelf(QvVector* v, const QvVector* a) { return *v = qvVecQuotient(v, a); }
QvVector qvVecScaleSelf(QvVector* v, float s) { return *v = qvVecScaled(v, s); }
QvVector qvVecDivScalarSelf(QvVector* v, float s) { return *v = qvVecDivided(v, s); }

QvVector qvVecAddXYZ(QvVector* v, float x, float y, float z) {
    return *v = {v->x + x, v->y + y, v->z + z};
}

QvVector qvVecSubXYZ(QvVector* v, float x, float y, float z) {
    return *v = {v->x - x, v->y - y, v->z - z};
}

QvVector qvVecMulXYZ(QvVector* v, float x, float y, float z) {
    return *v = {v->x * x, v->y * y, v->z * z};
}

QvVector qvVecDivXYZ(QvVector* v, float x, float y, float z) {
    return *v = {v->x / x, v->y / y, v->z / z};
}

QvVector qvVecSumC(const QvVector* a, const QvVector* b) { return qvVecSum(a, b); }
QvVector qvVecDiffC(const QvVector* a, const QvVector* b) { return qvVecDifference(a, b); }
QvVector qvVecScaledC(const QvVector* v, float s) { return qvVecScaled(v, s); }

// Returning the pointer lets calls be nested on the same vector, unlike qvVecAddSelf, which
// returns a copy.
QvVector* qvVecAddToC(QvVector* v, const QvVector* a) {
    *v = qvVecSum(v, a);
    return v;
}

QvVector* qvVecSubFromC(QvVector* v, const QvVector* a) {
    *v = qvVecDifference(v, a);
    return v;
}

QvVector* qvVecScaleByC(QvVector* v, float s) {
    *v = qvVecScaled(v, s);
    return v;
}
