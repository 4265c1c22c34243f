// Rotations, scales and translations applied to an existing matrix.
#include "graphics/lib/math/qv_matrix_rotate.h"

#include <cstring>

namespace {

// The values index kA and kB in PostRotate and must stay 0, 1, 2.
enum Axis { kX, kY, kZ };

// dst = src * R(axis). The rotation mixes the xyz parts of two columns:
// column a := c * a + s * b, column b := c * b - s * a.
void PostRotate(QvMatrix* dst, const QvMatrix* src, Axis axis, float s, float c) {
    static constexpr int kA[3] = {1, 2, 0};
    static constexpr int kB[3] = {2, 0, 1};
    // a and b are the two axes after the rotation axis in cyclic order. The three indices sum to
    // 3, so keep is the rotation axis itself: kY gives a = 2, b = 0, keep = 1.
    const int a = kA[axis], b = kB[axis], keep = 3 - a - b;
    const float* S = src->m;
    float ca[3], cb[3];
    for (int r = 0; r < 3; ++r) {
        const float va = S[4 * a + r], vb = S[4 * b + r];
        // Both new columns go into locals first because src may be dst. A quarter turn about x (s
        // = 1, c = 0) makes column 1 the old column 2, and column 2 the negated old column 1.
        ca[r] = c * va + s * vb;
        cb[r] = c * vb - s * va;
    }
    float* D = dst->m;
    // In place, the kept column, the translation and the fourth row are left exactly as they were.
    if (dst != src) {
        for (int r = 0; r < 3; ++r) {
            D[4 * keep + r] = S[4 * keep + r];
            D[12 + r] = S[12 + r];
        }
        D[3] = D[7] = D[11] = 0.0f;
        D[15] = 1.0f;
    }
    for (int r = 0; r < 3; ++r) {
        D[4 * a + r] = ca[r];
        D[4 * b + r] = cb[r];
    }
}

void RotateAngle(QvMatrix* dst, const QvMatrix* src, Axis axis, QvAngle angle) {
    // The shortcut copies all sixteen elements, so src's fourth row survives, unlike in a real
    // rotation into another matrix.
    if (angle == 0) {
        if (dst != src) *dst = *src;
        return;
    }
    float s, c;
    qvSinCosCore(angle, &s, &c);
    PostRotate(dst, src, axis, s, c);
}

// dst = src * R(axes[0], angles[0]) * R(axes[1], angles[1]) * R(axes[2], angles[2]),
// zero angles skipped.
void Rotate3(QvMatrix* dst, const QvMatrix* src, const Axis (&axes)[3],
             const QvAngle (&angles)[3]) {
    // cur is src until the first nonzero factor has been applied, then dst, so later factors build
    // on the earlier result. With angles {0, y, x} the second factor reads src and the third reads
    // dst.
    const QvMatrix* cur = src;
    for (int i = 0; i < 3; ++i) {
        if (angles[i] == 0) continue;
        RotateAngle(dst, cur, axes[i], angles[i]);
        cur = dst;
    }
    // True only when every angle was zero and dst is a different matrix; nothing has been written
    // yet, so src is copied whole.
    if (cur != dst) *dst = *src;
}

// Axes are listed in product order, left to right. Callers take angles as x, y, z and must list
// them in the matching order, {z, y, x} for kZYX.
constexpr Axis kZYX[3] = {kZ, kY, kX};
constexpr Axis kYZX[3] = {kY, kZ, kX};
constexpr Axis kYXZ[3] = {kY, kX, kZ};

}  // namespace

void qvMtxRotateX(QvMatrix* dst, const QvMatrix* src, QvAngle a) { RotateAngle(dst, src, kX, a); }
void qvMtxRotateY(QvMatrix* dst, const QvMatrix* src, QvAngle a) { RotateAngle(dst, src, kY, a); }
void qvMtxRotateZ(QvMatrix* dst, const QvMatrix* src, QvAngle a) { RotateAngle(dst, src, kZ, a); }
void qvMtxRotateXC(QvMatrix* dst, const QvMatrix* src, QvAngle a) { RotateAngle(dst, src, kX, a); }
void qvMtxRotateYC(QvMatrix* dst, const QvMatrix* src, QvAngle a) { RotateAngle(dst, src, kY, a); }
void qvMtxRotateZC(QvMatrix* dst, const QvMatrix* src, QvAngle a) { RotateAngle(dst, src, kZ, a); }
void qvMtxRotateXSelf(QvMatrix* m, QvAngle a) { RotateAngle(m, m, kX, a); }
void qvMtxRotateYSelf(QvMatrix* m, QvAngle a) { RotateAngle(m, m, kY, a); }
void qvMtxRotateZSelf(QvMatrix* m, QvAngle a) { RotateAngle(m, m, kZ, a); }

// A radian value small enough to truncate to 0 angle units takes the copy path of RotateAngle.
void qvMtxRotateXRad(QvMatrix* dst, const QvMatrix* src, float r) {
    RotateAngle(dst, src, kX, qvRadToAngle(r));
}
void qvMtxRotateYRad(QvMatrix* dst, const QvMatrix* src, float r) {
    RotateAngle(dst, src, kY, qvRadToAngle(r));
}
void qvMtxRotateZRad(QvMatrix* dst, const QvMatrix* src, float r) {
    RotateAngle(dst, src, kZ, qvRadToAngle(r));
}

// Goes straight to PostRotate, so there is no shortcut for a zero turn. s and c are used as given;
// unless s * s + c * c is 1, the two mixed columns are scaled too.
void qvMtxRotateXSinCos(QvMatrix* dst, const QvMatrix* src, float s, float c) {
    PostRotate(dst, src, kX, s, c);
}
void qvMtxRotateYSinCos(QvMatrix* dst, const QvMatrix* src, float s, float c) {
    PostRotate(dst, src, kY, s, c);
}
void qvMtxRotateZSinCos(QvMatrix* dst, const QvMatrix* src, float s, float c) {
    PostRotate(dst, src, kZ, s, c);
}

void qvMtxRotateZYX(QvMatrix* dst, const QvMatrix* src, QvAngle x, QvAngle y, QvAngle z) {
    Rotate3(dst, src, kZYX, {z, y, x});
}
void qvMtxRotateZYXRad(QvMatrix* dst, const QvMatrix* src, float x, float y, float z) {
    Rotate3(dst, src, kZYX, {qvRadToAngle(z), qvRadToAngle(y), qvRadToAngle(x)});
}
void qvMtxRotateZYXSelf(QvMatrix* m, QvAngle x, QvAngle y, QvAngle z) {
    Rotate3(m, m, kZYX, {z, y, x});
}
void qvMtxRotateZYXC(QvMatrix* dst, const QvMatrix* src, QvAngle x, QvAngle y, QvAngle z) {
    Rotate3(dst, src, kZYX, {z, y, x});
}
void qvMtxRotateYZXC(QvMatrix* dst, const QvMatrix* src, QvAngle x, QvAngle y, QvAngle z) {
    Rotate3(dst, src, kYZX, {y, z, x});
}
void qvMtxRotateYXZ(QvMatrix* dst, const QvMatrix* src, QvAngle x, QvAngle y, QvAngle z) {
    Rotate3(dst, src, kYXZ, {y, x, z});
}
void qvMtxRotateYXZSelf(QvMatrix* m, QvAngle x, QvAngle y, QvAngle z) {
    Rotate3(m, m, kYXZ, {y, x, z});
}
void qvMtxRotateYXZRadSelf(QvMatrix* m, float x, float y, float z) {
    Rotate3(m, m, kYXZ, {qvRadToAngle(y), qvRadToAngle(x), qvRadToAngle(z)});
}
void qvMtxRotateYXZC(QvMatrix* dst, const QvMatrix* src, QvAngle x, QvAngle y, QvAngle z) {
    Rotate3(dst, src, kYXZ, {y, x, z});
}

void qvMtxRotateAxis(QvMatrix* dst, const QvMatrix* src, float x, float y, float z, QvAngle a) {
    QvMatrix r;
    qvMtxRotationAxis(&r, x, y, z, a);
    // r is a separate matrix and qvMtxMultiply reads its operands before writing, so dst may be
    // src.
    qvMtxMultiply(dst, src, &r);
}

void qvMtxScale(QvMatrix* dst, const QvMatrix* src, float sx, float sy, float sz) {
    const float k[3] = {sx, sy, sz};
    float* D = dst->m;
    const float* S = src->m;
    if (dst != src) {
        D[12] = S[12];
        D[13] = S[13];
        D[14] = S[14];
        D[15] = 1.0f;
    }
    // Only the three axis columns are scaled, because the scale acts before src. With a
    // translation of (5, 0, 0) and a scale of 2, the point (1, 0, 0) goes to (7, 0, 0).
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) D[4 * c + r] = S[4 * c + r] * k[c];
        D[4 * c + 3] = 0.0f;
    }
}

namespace {
void AddLocalTranslation(float* D, const float* S, float x, float y, float z) {
    // All three sums are finished before D is written, since D and S may be the same array.
    const float tx = S[12] + x * S[0] + y * S[4] + z * S[8];
    const float ty = S[13] + x * S[1] + y * S[5] + z * S[9];
    const float tz = S[14] + x * S[2] + y * S[6] + z * S[10];
    D[12] = tx;
    D[13] = ty;
    D[14] = tz;
    D[15] = 1.0f;
}
}  // namespace

void qvMtxTranslate(QvMatrix* dst, const QvMatrix* src, const QvVector* v) {
    // Copied before dst is written, in case v refers to storage inside it.
    const QvVector t = *v;
    if (dst != src) std::memcpy(dst->m, src->m, 12 * sizeof(float));
    AddLocalTranslation(dst->m, src->m, t.x, t.y, t.z);
}

void qvMtxTranslateXYZ(QvMatrix* dst, const QvMatrix* src, float x, float y, float z) {
    // memcpy must not be given the same matrix twice, and in place elements 0-11 already hold the
    // right values.
    if (dst != src) {
        std::memcpy(dst->m, src->m, 12 * sizeof(float));
        dst->m[3] = dst->m[7] = dst->m[11] = 0.0f;
    }
    AddLocalTranslation(dst->m, src->m, x, y, z);
}

void qvMtxTranslateSelf(QvMatrix* m, const QvVector* v) { qvMtxTranslate(m, m, v); }

void qvMtxPreTranslate(QvMatrix* dst, float x, float y, float z, const QvMatrix* src) {
    for (int c = 0; c < 4; ++c) {
        const float* s = src->m + 4 * c;
        float* d = dst->m + 4 * c;
        // In an affine matrix only column 3 has w = 1, so only the translation moves. In a
        // perspective matrix column 2 has w = -1, and adding x * w there shifts the result by x
        // after the divide by w.
        const float w = s[3];
        d[0] = s[0] + x * w;
        d[1] = s[1] + y * w;
        d[2] = s[2] + z * w;
        d[3] = w;
    }
}

// Column 3 is scaled as well, unlike in qvMtxScale: a translation of (5, 0, 0) with sx = 2 becomes
// (10, 0, 0).
void qvMtxPreScale(QvMatrix* dst, float sx, float sy, float sz, const QvMatrix* src) {
    for (int c = 0; c < 4; ++c) {
        const float* s = src->m + 4 * c;
        float* d = dst->m + 4 * c;
        d[0] = s[0] * sx;
        d[1] = s[1] * sy;
        d[2] = s[2] * sz;
        d[3] = s[3];
    }
}
