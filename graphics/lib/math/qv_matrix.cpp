/*
 * Multiplies, copies, edits and inverts 4x4 matrices stored column by column. Routines that
 * combine several elements gather their results in locals before storing them, which is what makes
 * in-place calls work. The affine products and inverses do not read the fourth row of their
 * operands but supply (0, 0, 0, 1) themselves, so a projection must go through
 * qvMtxMultiplyProjection, as its left operand. Concatenation is the ordinary product with its
 * operands swapped.
 */
#include "graphics/lib/math/qv_matrix.h"

#include <GL/gl.h>

#include <cstring>

static_assert(sizeof(QvMatrix) == 16 * sizeof(GLfloat), "QvMatrix goes to glLoadMatrixf as is");

namespace {
// Four floats in one SSE register; GCC and Clang vector extension.
typedef float V4 __attribute__((vector_size(16)));

// Going through memcpy means p needs no 16-byte alignment, which QvMatrix does not promise.
inline V4 Load(const float* p) {
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
}  // namespace

void qvMtxMultiply(QvMatrix* dst, const QvMatrix* a, const QvMatrix* b) {
    // All operands are read before dst is written, so dst may alias a or b.
    // The fourth row of a is taken as (0, 0, 0, 1).
    V4 a0 = Load(a->m), a1 = Load(a->m + 4), a2 = Load(a->m + 8), a3 = Load(a->m + 12);
    // Lane 3 of each register is a fourth-row element. Setting it here makes the fourth row of the
    // result come out as (0, 0, 0, 1).
    a0[3] = a1[3] = a2[3] = 0.0f;
    a3[3] = 1.0f;
    const float* B = b->m;
    // Each result column is a's columns weighted by one column of b. The fourth row of b is not
    // read either: a3 is added to the last column alone. If a translates by (1, 2, 3) and b by
    // (10, 0, 0), r3 is (11, 2, 3, 1).
    const V4 r0 = a0 * B[0] + a1 * B[1] + a2 * B[2];
    const V4 r1 = a0 * B[4] + a1 * B[5] + a2 * B[6];
    const V4 r2 = a0 * B[8] + a1 * B[9] + a2 * B[10];
    const V4 r3 = a0 * B[12] + a1 * B[13] + a2 * B[14] + a3;
    std::memcpy(dst->m, &r0, sizeof r0);
    std::memcpy(dst->m + 4, &r1, sizeof r1);
    std::memcpy(dst->m + 8, &r2, sizeof r2);
    std::memcpy(dst->m + 12, &r3, sizeof r3);
}

void qvMtxConcat(QvMatrix* dst, const QvMatrix* a, const QvMatrix* b) {
    QvMatrix a2 = *a, b2 = *b;
    a2.m[3] = a2.m[7] = a2.m[11] = 0.0f;
    a2.m[15] = 1.0f;
    b2.m[3] = b2.m[7] = b2.m[11] = 0.0f;
    b2.m[15] = 1.0f;
    // The second operand of qvMtxMultiply acts first, hence the swap. With a scaling by 2 and b
    // translating by (5, 0, 0), the point (1, 0, 0) goes to (7, 0, 0).
    qvMtxMultiply(dst, &b2, &a2);
}

void qvMtxMultiplyProjection(QvMatrix* dst, const QvMatrix* p, const QvMatrix* m) {
    const float p0 = p->m[0], p5 = p->m[5], p10 = p->m[10], p11 = p->m[11];
    const float p12 = p->m[12], p13 = p->m[13], p14 = p->m[14], p15 = p->m[15];
    float r[16];
    for (int c = 0; c < 4; ++c) {
        const float x = m->m[4 * c], y = m->m[4 * c + 1], z = m->m[4 * c + 2];
        // Stands in for m's fourth row, so p's translation elements reach only the last column.
        const float w = c == 3 ? 1.0f : 0.0f;
        r[4 * c] = p0 * x + p12 * w;
        r[4 * c + 1] = p5 * y + p13 * w;
        r[4 * c + 2] = p10 * z + p14 * w;
        // For a p from qvMtxPerspective, with p11 = -1 and p15 = 0, this row yields minus the
        // eye-space z as w.
        r[4 * c + 3] = p11 * z + p15 * w;
    }
    std::memcpy(dst->m, r, sizeof r);
}

void qvMtxAdd(QvMatrix* dst, const QvMatrix* a, const QvMatrix* b) {
    for (int i = 0; i < 16; ++i) dst->m[i] = a->m[i] + b->m[i];
}

void qvMtxSub(QvMatrix* dst, const QvMatrix* a, const QvMatrix* b) {
    for (int i = 0; i < 16; ++i) dst->m[i] = a->m[i] - b->m[i];
}

// memmove, unlike memcpy, is defined when dst and src are the same matrix.
void qvMtxCopy(QvMatrix* dst, const QvMatrix* src) { std::memmove(dst, src, sizeof *dst); }
void qvMtxCopyC(QvMatrix* dst, const QvMatrix* src) { std::memmove(dst, src, sizeof *dst); }

void qvMtxFill(QvMatrix* m, float value) {
    for (float& e : m->m) e = value;
}

void qvMtxIdentity(QvMatrix* m) { *m = kQvMtxIdentity; }
void qvMtxIdentityC(QvMatrix* m) { *m = kQvMtxIdentity; }

// Twelve floats are three whole columns, so fourth-row elements 3, 7 and 11 travel with the 3x3
// part.
void qvMtxCopyRotation(QvMatrix* dst, const QvMatrix* src) {
    std::memmove(dst->m, src->m, 12 * sizeof(float));
}

void qvMtxCopyTranslation(QvMatrix* dst, const QvMatrix* src) {
    std::memmove(dst->m + 12, src->m + 12, 4 * sizeof(float));
}

void qvMtxResetRotation(QvMatrix* m) { std::memcpy(m->m, kQvMtxIdentity.m, 12 * sizeof(float)); }

void qvMtxResetTranslation(QvMatrix* m) {
    std::memcpy(m->m + 12, kQvMtxIdentity.m + 12, 4 * sizeof(float));
}

void qvMtxGetTranslation(QvVector* v, const QvMatrix* m) { *v = {m->m[12], m->m[13], m->m[14]}; }
void qvPointFromMatrix(QvVector* v, const QvMatrix* m) { qvMtxGetTranslation(v, m); }

void qvMtxSetTranslation(QvMatrix* m, const QvVector* v) {
    qvMtxSetTranslationC(m, v);
    m->m[15] = 1.0f;
}

void qvMtxSetTranslationC(QvMatrix* m, const QvVector* v) {
    // Copied first so that v may refer to storage inside m; the column and row setters do the
    // same.
    const QvVector t = *v;
    m->m[12] = t.x;
    m->m[13] = t.y;
    m->m[14] = t.z;
}

// The last component is 0 even for column 3, whose element 15 is not returned.
void qvMtxGetColumn(QvVector4* out, const QvMatrix* m, int32_t i) {
    if (uint32_t(i) > 3) return;
    const float* c = m->m + 4 * i;
    *out = {c[0], c[1], c[2], 0.0f};
}

// Leaves the column's fourth-row element as it was.
void qvMtxSetColumn(QvMatrix* m, int32_t i, const QvVector* v) {
    if (uint32_t(i) > 3) return;
    const QvVector t = *v;
    float* c = m->m + 4 * i;
    c[0] = t.x;
    c[1] = t.y;
    c[2] = t.z;
}

// The translation element i + 12 is not part of the result.
void qvMtxGetRow(QvVector4* out, const QvMatrix* m, int32_t i) {
    if (uint32_t(i) > 3) return;
    *out = {m->m[i], m->m[i + 4], m->m[i + 8], 0.0f};
}

void qvMtxSetRow(QvMatrix* m, int32_t i, const QvVector* v) {
    if (uint32_t(i) > 3) return;
    const QvVector t = *v;
    m->m[i] = t.x;
    m->m[i + 4] = t.y;
    m->m[i + 8] = t.z;
}

void qvMtxTransposeRotation(QvMatrix* dst, const QvMatrix* src) {
    const float* s = src->m;
    const float r[16] = {s[0], s[4], s[8],  0.0f, s[1], s[5], s[9], 0.0f,
                         s[2], s[6], s[10], 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(dst->m, r, sizeof r);
}

int qvMtxInverse(QvMatrix* dst, const QvMatrix* src) {
    const float* s = src->m;
    // R(r, c) = s[4c + r]
    const float r00 = s[0], r10 = s[1], r20 = s[2];
    const float r01 = s[4], r11 = s[5], r21 = s[6];
    const float r02 = s[8], r12 = s[9], r22 = s[10];
    const float tx = s[12], ty = s[13], tz = s[14];
    // t, u and v are the cofactors of the first row; they give the determinant and, scaled, the
    // first column of the inverse.
    const float t = r11 * r22 - r12 * r21;
    const float u = r12 * r20 - r10 * r22;
    const float v = r10 * r21 - r11 * r20;
    const float det = r00 * t + r01 * u + r02 * v;
    // Written as two negated comparisons because a NaN fails both, while a test for equality with
    // 0 would let it through.
    if (!(det < 0.0f) && !(det > 0.0f)) {
        qvMtxFill(dst, 0.0f);
        return 0;
    }
    const float w = 1.0f / det;
    float r[16];
    r[0] = t * w;
    r[1] = u * w;
    r[2] = v * w;
    r[4] = (r02 * r21 - r01 * r22) * w;
    r[5] = (r00 * r22 - r02 * r20) * w;
    r[6] = (r01 * r20 - r00 * r21) * w;
    r[8] = (r01 * r12 - r02 * r11) * w;
    r[9] = (r02 * r10 - r00 * r12) * w;
    r[10] = (r00 * r11 - r01 * r10) * w;
    // The inverse translation is minus the inverted 3x3 part times the old one. For a uniform
    // scale of 2 with translation (4, 0, 0), r[0] is 0.5 and r[12] is -2, so 6 maps back to 1.
    r[12] = -(r[0] * tx + r[4] * ty + r[8] * tz);
    r[13] = -(r[1] * tx + r[5] * ty + r[9] * tz);
    r[14] = -(r[2] * tx + r[6] * ty + r[10] * tz);
    r[3] = r[7] = r[11] = 0.0f;
    r[15] = 1.0f;
    std::memcpy(dst->m, r, sizeof r);
    return 1;
}

// Valid only if the 3x3 columns are unit length and perpendicular: a scale of 2 would stay 2
// instead of becoming 0.5.
void qvMtxInverseOrtho(QvMatrix* dst, const QvMatrix* src) {
    const float* s = src->m;
    const float tx = -(s[0] * s[12] + s[1] * s[13] + s[2] * s[14]);
    const float ty = -(s[4] * s[12] + s[5] * s[13] + s[6] * s[14]);
    const float tz = -(s[8] * s[12] + s[9] * s[13] + s[10] * s[14]);
    const float r[16] = {s[0], s[4], s[8],  0.0f, s[1], s[5], s[9], 0.0f,
                         s[2], s[6], s[10], 0.0f, tx,   ty,   tz,   1.0f};
    std::memcpy(dst->m, r, sizeof r);
}

void qvMtxNormal3x3(float out[9], const QvMatrix* src) {
    const float* m = src->m;
    // Cofactors of the 3x3 part (a(r, c) = m[4c + r]); inverse transpose =
    // cofactor matrix / determinant.
    auto a = [m](int r, int c) { return m[4 * c + r]; };
    float cof[3][3];  // [row][column]
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Taking the other rows and columns in cyclic order builds the alternating cofactor
            // sign into the index order, so no separate sign factor is needed.
            const int r0 = (r + 1) % 3, r1 = (r + 2) % 3, c0 = (c + 1) % 3, c1 = (c + 2) % 3;
            cof[r][c] = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
        }
    }
    const float det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    for (int c = 0; c < 3; ++c) {
        // The cofactors are stored without transposing, which gives the inverse transpose. A scale
        // of (2, 1, 1) has cof[0][0] = 1 and det = 2, so out[0] is 0.5.
        for (int r = 0; r < 3; ++r) out[3 * c + r] = det == 0.0f ? 0.0f : cof[r][c] / det;
    }
}
