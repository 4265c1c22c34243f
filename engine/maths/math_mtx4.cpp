/*
 * Builds, multiplies and inverts column-major 4x4 matrices and holds the small vector and
 * tolerance helpers that go with them. The view and projection builders suit a camera that looks
 * along negative z. Results are worked out in locals before the output is written in the inverse,
 * the product and the point transform, so those can run in place. Nothing is shared between calls,
 * and only the inverse reports failure.
 */
#include "engine/maths/math_mtx4.h"

#include <cmath>
#include <cstring>

namespace {

// Row and column to storage index: row 1, column 3, the y translation, is element 13.
float At(const QvMatrix* m, int row, int column) { return m->m[4 * column + row]; }

}  // namespace

float MathDet2(float a, float b, float c, float d) { return a * d - c * b; }

float MathDet3(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2, float c3) {
    return a1 * MathDet2(b2, b3, c2, c3) - b1 * MathDet2(a2, a3, c2, c3) + c1 * MathDet2(a2, a3, b2, b3);
}

int MathMtxInverse4(QvMatrix* out, const QvMatrix* m) {
    float a[4][4];  // a[row][column]
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) a[r][c] = At(m, r, c);
    }
    // The cofactors through the 2x2 determinants of rows 0-1 (s) and 2-3 (c).
    const float s0 = MathDet2(a[0][0], a[0][1], a[1][0], a[1][1]);
    const float s1 = MathDet2(a[0][0], a[0][2], a[1][0], a[1][2]);
    const float s2 = MathDet2(a[0][0], a[0][3], a[1][0], a[1][3]);
    const float s3 = MathDet2(a[0][1], a[0][2], a[1][1], a[1][2]);
    const float s4 = MathDet2(a[0][1], a[0][3], a[1][1], a[1][3]);
    const float s5 = MathDet2(a[0][2], a[0][3], a[1][2], a[1][3]);
    const float c5 = MathDet2(a[2][2], a[2][3], a[3][2], a[3][3]);
    const float c4 = MathDet2(a[2][1], a[2][3], a[3][1], a[3][3]);
    const float c3 = MathDet2(a[2][1], a[2][2], a[3][1], a[3][2]);
    const float c2 = MathDet2(a[2][0], a[2][3], a[3][0], a[3][3]);
    const float c1 = MathDet2(a[2][0], a[2][2], a[3][0], a[3][2]);
    const float c0 = MathDet2(a[2][0], a[2][1], a[3][0], a[3][1]);
    // Laplace expansion over row pairs: each 2x2 determinant of the upper rows is multiplied by
    // the one of the lower rows that uses the other two columns, so the indices of a pair add up
    // to 5. For the identity only s0 and c5 are 1, and det is 1.
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    const float w = 1.0f / det;
    // The reciprocal needs its own test: a determinant of 1e-39 is neither zero nor infinite, but
    // 1 / det overflows a float.
    if (det == 0.0f || !std::isfinite(det) || !std::isfinite(w)) return 0;
    // The adjugate (transposed cofactors) times 1 / det, by rows.
    const float inverse[4][4] = {
        {a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3, -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3,
         a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3, -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3},
        {-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1, a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1,
         -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1, a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1},
        {a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0, -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0,
         a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0, -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0},
        {-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0, a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0,
         -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0, a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0},
    };
    // The first write to out, after every element has been computed, which is what lets out be m
    // and leaves it untouched on failure.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) out->m[4 * c + r] = inverse[r][c] * w;
    }
    return 1;
}

void MathMtxMul(QvMatrix* out, const QvMatrix* a, const QvMatrix* b) {
    // Written straight into out, an aliased a or b would lose elements that later sums still read.
    QvMatrix result;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += At(a, r, k) * At(b, k, c);
            result.m[4 * c + r] = sum;
        }
    }
    *out = result;
}

// Element 11 makes the clip w equal to -z, and elements 10 and 14 map the near plane to -1 and the
// far plane to 1 after the division. With near 1 and far 3 they are -2 and -3: z = -1 gives -1 / 1
// and z = -3 gives 3 / 3. The angle is the vertical one, as aspect only divides the x scale. nearZ
// and farZ must differ and aspect must not be 0.
void MathMtxPerspective(QvMatrix* out, QvAngle viewAngle, float aspect, float nearZ, float farZ) {
    std::memset(out, 0, sizeof(*out));
    out->m[5] = qvCot(viewAngle / 2);
    out->m[0] = out->m[5] / aspect;
    out->m[10] = (nearZ + farZ) / (nearZ - farZ);
    out->m[14] = 2.0f * farZ * nearZ / (nearZ - farZ);
    out->m[11] = -1.0f;
}

// direction is a viewing direction, not a target point. It must not be parallel to up, or the
// cross product has no length to normalise.
void MathMtxLookAt(QvMatrix* out, const QvVector* eye, const QvVector* direction, const QvVector* up) {
    QvVector d;
    QvVector s;
    QvVector u;
    qvVecNormalize(&d, direction);
    qvVecCross(&s, &d, up);
    qvVecNormalize(&s, &s);
    qvVecCross(&u, &s, &d);
    qvVecNormalize(&u, &u);
    const QvVector* rows[3] = {&s, &u, &d};
    // The third row is negated so that what lies ahead gets a negative z. From eye (0, 0, 5)
    // looking along (0, 0, -1), the origin lands at z = -5.
    const float signs[3] = {1.0f, 1.0f, -1.0f};
    for (int r = 0; r < 3; ++r) {
        out->m[r] = signs[r] * rows[r]->x;
        out->m[4 + r] = signs[r] * rows[r]->y;
        out->m[8 + r] = signs[r] * rows[r]->z;
        // Minus the row's dot product with the eye, which moves the eye to the origin.
        out->m[12 + r] = -signs[r] * qvVecDot(rows[r], eye);
    }
    out->m[3] = 0.0f;
    out->m[7] = 0.0f;
    out->m[11] = 0.0f;
    out->m[15] = 1.0f;
}

// Takes the input w as 1 whatever p holds. All of p is read before out is written, so out may be
// p, which PointList_Transform relies on. The matrix must not give the point a w of 0.
void MathTransformPointDivide(QvVector4* out, const QvMatrix* m, const QvVector4* p) {
    float v[4];
    for (int r = 0; r < 4; ++r) v[r] = At(m, r, 0) * p->x + At(m, r, 1) * p->y + At(m, r, 2) * p->z + At(m, r, 3);
    const float w = 1.0f / v[3];
    *out = QvVector4{v[0] * w, v[1] * w, v[2] * w, 1.0f};
}

int MathNearlyEqual(float a, float b, float e) {
    // Also settles equal infinities, for which the margin arithmetic below would give NaN.
    if (a == b) return 1;
    // The tolerance is relative for |a| above 1 and absolute below. It scales with a alone, so the
    // order matters: with e = 0.1, a = 100 refuses b = 111 (limit 110), but a = 111 accepts b =
    // 100 (limit 99.9).
    const float margin = std::fmax(std::fabs(a * e), e);
    return b >= a - margin && b <= a + margin ? 1 : 0;
}

int MathVec3NearlyEqual(const QvVector4* a, const QvVector4* b, float e) {
    return MathNearlyEqual(a->x, b->x, e) && MathNearlyEqual(a->y, b->y, e) && MathNearlyEqual(a->z, b->z, e) ? 1 : 0;
}

void MathVecUnitCross(QvVector* out, const QvVector* a, const QvVector* b) {
    QvVector cross;
    qvVecCross(&cross, a, b);
    const float lengthSq = qvVecDot(&cross, &cross);
    // The finite test also sends overflowed and NaN lengths to the fallback.
    if (lengthSq > 0.0f && std::isfinite(lengthSq)) {
        qvVecScale(out, 1.0f / std::sqrt(lengthSq), &cross);
        return;
    }
    // Cross b with the axis it leans on least.
    const float ax = std::fabs(b->x), ay = std::fabs(b->y), az = std::fabs(b->z);
    // The axis of b's smallest component cannot be parallel to a nonzero b, so the second cross
    // product has a length. For b = (0, 0, 2) the x axis is chosen, and the result is (0, 1, 0).
    QvVector axis{0.0f, 0.0f, 0.0f};
    if (ax <= ay && ax <= az) axis.x = 1.0f;
    else if (ay <= az) axis.y = 1.0f;
    else axis.z = 1.0f;
    qvVecCross(&cross, b, &axis);
    qvVecScale(out, 1.0f / std::sqrt(qvVecDot(&cross, &cross)), &cross);
}
