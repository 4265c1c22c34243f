/*
 * Builds, combines and edits the runtime's matrices. Products, inverses, rotations, scales and
 * translations end in the graphics library's qvMtx functions, while sums, transposes and element
 * access work here on the float array. The single-axis, vector and radian forms convert their
 * arguments and pass them on to a more general form. Source resolves a null src to dst, so
 * in-place work hands the library the same matrix as input and output.
 */
#include "effects/base/maths/lck_matrix.h"

#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

// The runtime's identity, set before any code runs.
constexpr LckMatrix kIdentity = kQvMtxIdentity;

const LckMatrix* Source(const LckMatrix* src, const LckMatrix* dst) {
    return src != nullptr ? src : dst;
}

bool AxisIndex(int32_t i) { return i >= 0 && i < 3; }

}  // namespace

const LckMatrix* LckMtxIdentityConst() { return &kIdentity; }

void LckMtxIdentity(LckMatrix* dst) { *dst = kIdentity; }

void LckMtxCopy(LckMatrix* dst, const LckMatrix* src) { *dst = *src; }

void LckMtxMul(LckMatrix* dst, const LckMatrix* a, const LckMatrix* b) {
    if (b == nullptr) {
        // With b null, a is the right-hand factor and dst the left, so a acts on a point before
        // the old dst does.
        qvMtxMultiply(dst, dst, a);
    } else {
        qvMtxMultiply(dst, a, b);
    }
}

void LckMtxAdd(LckMatrix* dst, const LckMatrix* a, const LckMatrix* b) {
    // Both operands are copied before dst is written, so dst may be either of them. A null b also
    // moves a from the left side to the right.
    const LckMatrix l = b != nullptr ? *a : *dst, r = b != nullptr ? *b : *a;
    for (int i = 0; i < 16; ++i) dst->m[i] = l.m[i] + r.m[i];
}

void LckMtxSub(LckMatrix* dst, const LckMatrix* a, const LckMatrix* b) {
    // The side matters here: with b null the result is dst - a, not a - dst.
    const LckMatrix l = b != nullptr ? *a : *dst, r = b != nullptr ? *b : *a;
    for (int i = 0; i < 16; ++i) dst->m[i] = l.m[i] - r.m[i];
}

int LckMtxInverse(LckMatrix* dst, const LckMatrix* src) { return qvMtxInverse(dst, src); }

void LckMtxTransposeRotation(LckMatrix* dst, const LckMatrix* src) {
    // Transposing in place would read elements already overwritten, since m[1] takes s.m[4] and
    // m[4] takes s.m[1]. The translation is carried over unturned, so the result is not a full
    // inverse of a matrix that has one.
    const LckMatrix s = *Source(src, dst);
    *dst = s;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) dst->m[4 * c + r] = s.m[4 * r + c];
    }
}

void LckMtxTranslate(LckMatrix* dst, const LckVec3* v, const LckMatrix* src) {
    LckMtxTranslateXyz(dst, v->x, v->y, v->z, src);
}

// The offset is multiplied in on the right, so it runs along src's own axes and is stretched by
// any scale in src.
void LckMtxTranslateXyz(LckMatrix* dst, float x, float y, float z, const LckMatrix* src) {
    const QvVector v = {x, y, z};
    qvMtxTranslate(dst, Source(src, dst), &v);
}

void LckMtxTranslateX(LckMatrix* dst, float d, const LckMatrix* src) {
    LckMtxTranslateXyz(dst, d, 0.0f, 0.0f, src);
}

void LckMtxTranslateY(LckMatrix* dst, float d, const LckMatrix* src) {
    LckMtxTranslateXyz(dst, 0.0f, d, 0.0f, src);
}

void LckMtxTranslateZ(LckMatrix* dst, float d, const LckMatrix* src) {
    LckMtxTranslateXyz(dst, 0.0f, 0.0f, d, src);
}

void LckMtxRotateX(LckMatrix* dst, int32_t angle, const LckMatrix* src) {
    qvMtxRotateXC(dst, Source(src, dst), angle);
}

void LckMtxRotateY(LckMatrix* dst, int32_t angle, const LckMatrix* src) {
    qvMtxRotateYC(dst, Source(src, dst), angle);
}

void LckMtxRotateZ(LckMatrix* dst, int32_t angle, const LckMatrix* src) {
    qvMtxRotateZC(dst, Source(src, dst), angle);
}

void LckMtxRotateXRad(LckMatrix* dst, float radians, const LckMatrix* src) {
    // An angle smaller than one unit, about 0.000096 radians, truncates to 0 and turns nothing.
    LckMtxRotateX(dst, qvRadToAngle(radians), src);
}

void LckMtxRotateYRad(LckMatrix* dst, float radians, const LckMatrix* src) {
    LckMtxRotateY(dst, qvRadToAngle(radians), src);
}

void LckMtxRotateZRad(LckMatrix* dst, float radians, const LckMatrix* src) {
    LckMtxRotateZ(dst, qvRadToAngle(radians), src);
}

void LckMtxRotateVec(LckMatrix* dst, const LckAngles* angles, const LckMatrix* src) {
    LckMtxRotateXyz(dst, angles->x, angles->y, angles->z, src);
}

void LckMtxRotateXyz(LckMatrix* dst, int32_t x, int32_t y, int32_t z, const LckMatrix* src) {
    // The library's name lists the factors from left to right. The rightmost acts first, so a
    // point is turned about x, then y, then z.
    qvMtxRotateZYXC(dst, Source(src, dst), x, y, z);
}

void LckMtxRotateXyzRad(LckMatrix* dst, float x, float y, float z, const LckMatrix* src) {
    LckMtxRotateXyz(dst, qvRadToAngle(x), qvRadToAngle(y), qvRadToAngle(z), src);
}

void LckMtxRotateYxz(LckMatrix* dst, int32_t x, int32_t y, int32_t z, const LckMatrix* src) {
    // Here a point is turned about z first, then x, then y. The arguments still come in x, y, z
    // order.
    qvMtxRotateYXZC(dst, Source(src, dst), x, y, z);
}

void LckMtxScaleXyz(LckMatrix* dst, float sx, float sy, float sz, const LckMatrix* src) {
    qvMtxScale(dst, Source(src, dst), sx, sy, sz);
}

void LckMtxScaleBy(LckMatrix* dst, const LckVec3* v, const LckMatrix* src) {
    LckMtxScaleXyz(dst, v->x, v->y, v->z, src);
}

void LckMtxScaleX(LckMatrix* dst, float s, const LckMatrix* src) {
    LckMtxScaleXyz(dst, s, 1.0f, 1.0f, src);
}

void LckMtxScaleY(LckMatrix* dst, float s, const LckMatrix* src) {
    LckMtxScaleXyz(dst, 1.0f, s, 1.0f, src);
}

void LckMtxScaleZ(LckMatrix* dst, float s, const LckMatrix* src) {
    LckMtxScaleXyz(dst, 1.0f, 1.0f, s, src);
}

void LckMtxGetTranslation(LckVec3* dst, const LckMatrix* m) {
    // dst->w is not written, so a fresh vector needs its w set by the caller.
    dst->x = m->m[12];
    dst->y = m->m[13];
    dst->z = m->m[14];
}

void LckMtxSetTranslation(LckMatrix* m, const LckVec3* v) {
    m->m[12] = v->x;
    m->m[13] = v->y;
    m->m[14] = v->z;
    m->m[15] = 1.0f;
}

void LckMtxCopyTranslation(LckMatrix* m, const LckMatrix* from) {
    // Unlike LckMtxSetTranslation, this takes m[15] from the other matrix instead of forcing it to
    // 1.
    for (int i = 12; i < 16; ++i) m->m[i] = from->m[i];
}

void LckMtxClearTranslation(LckMatrix* m, const LckMatrix* src) {
    if (src != nullptr) *m = *src;
    m->m[12] = m->m[13] = m->m[14] = 0.0f;
    m->m[15] = 1.0f;
}

void LckMtxResetRotation(LckMatrix* m, const LckMatrix* src) {
    if (src != nullptr) *m = *src;
    // The first three columns are replaced whole, so scale and shear go along with the rotation;
    // the translation column stays.
    for (int i = 0; i < 12; ++i) m->m[i] = kIdentity.m[i];
}

void LckMtxGetAxis(LckVec3* dst, const LckMatrix* m, int32_t i) {
    if (!AxisIndex(i)) {
        *dst = {0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    *dst = {m->m[4 * i], m->m[4 * i + 1], m->m[4 * i + 2], 0.0f};
}

void LckMtxSetAxis(LckMatrix* m, int32_t i, const LckVec3* v) {
    // The fourth float of the column, m[4 * i + 3], is left as it was.
    if (!AxisIndex(i)) return;
    m->m[4 * i] = v->x;
    m->m[4 * i + 1] = v->y;
    m->m[4 * i + 2] = v->z;
}

float LckMtxGetElement(const LckMatrix* m, int32_t i, int32_t j) {
    // As unsigned, a negative index becomes a huge value, so one comparison covers both ends of
    // the range.
    if (uint32_t(i) > 3 || uint32_t(j) > 3) return 0.0f;
    // Row 1, column 3 is m[13], the y translation.
    return m->m[4 * j + i];
}

void LckMtxSetElement(LckMatrix* m, int32_t i, int32_t j, float value) {
    if (uint32_t(i) > 3 || uint32_t(j) > 3) return;
    m->m[4 * j + i] = value;
}
