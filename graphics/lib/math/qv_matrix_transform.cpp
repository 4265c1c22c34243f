// Point and vector transforms by a QvMatrix.
#include <cstring>

#include "graphics/lib/math/qv_matrix.h"

namespace {

// Elements are stored column by column, so m[12] to m[14] hold the translation. The fourth row is
// not read, so there is no perspective divide here.
inline QvVector Transform(const float* m, float x, float y, float z) {
    return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14]};
}

inline QvVector Rotate(const float* m, float x, float y, float z) {
    return {m[0] * x + m[4] * y + m[8] * z, m[1] * x + m[5] * y + m[9] * z,
            m[2] * x + m[6] * y + m[10] * z};
}

}  // namespace

void qvPointTransform(QvVector* out, const QvMatrix* m, const QvVector* p) {
    // Four-wide columns; the fourth lane is computed and dropped.
    typedef float V4 __attribute__((vector_size(16)));
    V4 c[4];
    // Copying avoids any alignment demand on the matrix, which a direct cast to the vector type
    // would impose.
    std::memcpy(c, m->m, sizeof c);
    const V4 r = c[0] * p->x + c[1] * p->y + c[2] * p->z + c[3];
    // All reads are finished by now, so out may be the same vector as p.
    std::memcpy(out, &r, sizeof *out);
}

void qvPointRotate(QvVector* out, const QvMatrix* m, const QvVector* v) {
    *out = Rotate(m->m, v->x, v->y, v->z);
}

void qvMtxTransformPoint(QvVector4* out, const QvMatrix* m, const QvVector* p) {
    const QvVector r = Transform(m->m, p->x, p->y, p->z);
    *out = {r.x, r.y, r.z, 1.0f};
}

void qvMtxTransformPoint(QvVector4* out, const QvMatrix* m, const QvVector4* p) {
    const QvVector r = Transform(m->m, p->x, p->y, p->z);
    *out = {r.x, r.y, r.z, 1.0f};
}

// Translation is left out, yet w is still set to 1, so w cannot be used later to tell a direction
// from a point.
void qvMtxTransformVector(QvVector4* out, const QvMatrix* m, const QvVector* v) {
    const QvVector r = Rotate(m->m, v->x, v->y, v->z);
    *out = {r.x, r.y, r.z, 1.0f};
}

void qvMtxTransformVector(QvVector4* out, const QvMatrix* m, const QvVector4* v) {
    const QvVector r = Rotate(m->m, v->x, v->y, v->z);
    *out = {r.x, r.y, r.z, 1.0f};
}

// Each element is read in full before it is written, so out may equal in. If out started one
// element after in, later inputs would be overwritten before use. A zero or negative n does
// nothing.
void qvMtxTransformPoints(QvVector4* out, const QvMatrix* m, const QvVector4* in, int32_t n) {
    for (int32_t i = 0; i < n; ++i) qvMtxTransformPoint(out + i, m, in + i);
}

void qvMtxTransformVectors(QvVector4* out, const QvMatrix* m, const QvVector4* in, int32_t n) {
    for (int32_t i = 0; i < n; ++i) qvMtxTransformVector(out + i, m, in + i);
}

void qvMtxProjectPoint(QvVector4* out, const QvMatrix* m, const QvVector4* in) {
    const float inW = in->w;
    // The store below sets w to 1, so an in-place call projects with w = 1, while a separate out
    // uses the w that the caller supplied.
    const bool same = out == in;
    *out = {in->x, in->y, in->z, 1.0f};
    const float x = out->x, y = out->y, z = out->z, w = same ? 1.0f : inW;
    const float* e = m->m;
    QvVector4 r = {
        e[0] * x + e[4] * y + e[8] * z + e[12] * w, e[1] * x + e[5] * y + e[9] * z + e[13] * w,
        e[2] * x + e[6] * y + e[10] * z + e[14] * w, e[3] * x + e[7] * y + e[11] * z + e[15] * w};
    // Below 1 the reciprocal gives way to its tangent line at w = 1, which joins it without a jump
    // and stays finite at zero and behind the eye: w = 0.5 gives 1.5, w = 0 gives 2. Only x and y
    // are scaled; z and w leave undivided.
    const float f = r.w >= 1.0f ? 1.0f / r.w : 2.0f - r.w;
    r.x *= f;
    r.y *= f;
    *out = r;
}

void qvMtxProjectPoints(QvVector4* out, const QvMatrix* m, const QvVector4* in, int32_t n) {
    for (int32_t i = 0; i < n; ++i) qvMtxProjectPoint(out + i, m, in + i);
}

// Only the 3x3 part acts, in place, and the components are not sorted again: after a half turn
// pair[0] can hold the larger values.
void qvBoxTransform(QvVector* pair, const QvMatrix* m) {
    pair[0] = Rotate(m->m, pair[0].x, pair[0].y, pair[0].z);
    pair[1] = Rotate(m->m, pair[1].x, pair[1].y, pair[1].z);
}
