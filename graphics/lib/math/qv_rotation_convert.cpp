// Quaternion <-> matrix, axis-angle and two-vector rotations.
#include "graphics/lib/math/qv_rotation_convert.h"

#include <cmath>

#include "graphics/lib/math/qv_scalar.h"

void qvQuatToMatrix(QvMatrix* m, const QvQuaternion* q) {
    // For a quarter turn about z, (0, 0, 0.707, 0.707), the first two diagonal terms cancel and
    // the second element, 2 * (x * y + z * w), becomes 1, so x is carried to y. Keeping w * w in
    // the diagonal avoids assuming unit length.
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    const float xx = x * x, yy = y * y, zz = z * z, ww = w * w;
    *m = {{xx - yy - zz + ww, 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f,  //
           2.0f * (x * y - z * w), ww - xx + yy - zz, 2.0f * (y * z + x * w), 0.0f,  //
           2.0f * (x * z + y * w), 2.0f * (y * z - x * w), ww - xx - yy + zz, 0.0f,  //
           0.0f, 0.0f, 0.0f, 1.0f}};
}

void qvMtxFromQuat(QvMatrix* m, const QvQuaternion* q) { qvQuatToMatrix(m, q); }

void qvMtxRotateQuat(QvMatrix* dst, const QvMatrix* src, const QvQuaternion* q) {
    QvQuaternion n;
    qvQuatNormalize(&n, q);
    qvMtxRotateQuatC(dst, src, &n);
}

void qvMtxRotateQuatC(QvMatrix* dst, const QvMatrix* src, const QvQuaternion* q) {
    QvMatrix r;
    qvQuatToMatrix(&r, q);
    qvMtxMultiply(dst, src, &r);
}

void qvQuatRotateVector(QvVector4* out, const QvQuaternion* q, const QvVector* v) {
    QvMatrix r;
    qvQuatToMatrix(&r, q);
    qvMtxTransformVector(out, &r, v);
}

void qvQuatFromMatrixC(QvQuaternion* q, const QvMatrix* m) {
    // Takes row then column, although storage runs column by column.
    auto R = [m](int r, int c) { return m->m[4 * c + r]; };
    const float trace = R(0, 0) + R(1, 1) + R(2, 2);
    // For a rotation the trace is 4w^2 - 1, so a positive one means |w| is above 0.5 and s, equal
    // to 2|w|, is a sound divisor. The identity gives trace 3, s = 2, w = 1.
    if (trace > 0.0f) {
        const float s = qvSqrtSigned(trace + 1.0f);
        const float f = 0.5f / s;
        *q = {(R(2, 1) - R(1, 2)) * f, (R(0, 2) - R(2, 0)) * f, (R(1, 0) - R(0, 1)) * f, s * 0.5f};
        return;
    }
    static constexpr int kNext[3] = {1, 2, 0};
    // With w small, solve first for the largest of x, y and z, found from the largest diagonal
    // element, to keep the divisor well away from zero. A half turn about y has diagonal (-1, 1,
    // -1), so i = 1, s = 2 and v[1] = 1.
    int i = R(0, 0) < R(1, 1) ? 1 : 0;
    if (R(2, 2) > R(i, i)) i = 2;
    // j and k must follow i cyclically; swapping them would flip the sign of w below.
    const int j = kNext[i], k = kNext[j];
    const float s = qvSqrtSigned(R(i, i) - R(j, j) - R(k, k) + 1.0f);
    const float f = s != 0.0f ? 0.5f / s : 0.0f;
    float v[3];
    v[i] = s * 0.5f;
    v[j] = (R(j, i) + R(i, j)) * f;
    v[k] = (R(k, i) + R(i, k)) * f;
    *q = {v[0], v[1], v[2], (R(k, j) - R(j, k)) * f};
}

void qvQuatFromMatrix(QvQuaternion* q, const QvMatrix* m) { qvQuatFromMatrixC(q, m); }

void qvQuatFromAxisAngle(QvQuaternion* q, const QvVector* axis, QvAngle a) {
    float s, c;
    // The shift rounds a negative odd angle downward: -3 becomes -2, where division by two would
    // give -1.
    qvSinCos(&s, &c, a >> 1);
    const float len = std::sqrt(axis->x * axis->x + axis->y * axis->y + axis->z * axis->z);
    // One factor both normalises the axis and applies the sine.
    const float k = len > 0.0f ? s / len : 0.0f;
    *q = {axis->x * k, axis->y * k, axis->z * k, c};
}

void qvQuatFromAxisAngleC(QvQuaternion* q, float x, float y, float z, QvAngle a) {
    QvVector axis = {x, y, z};
    qvPointNormalize(&axis, &axis);
    float s, c;
    qvSinCosCore(a >> 1, &s, &c);
    *q = {axis.x * s, axis.y * s, axis.z * s, c};
}

void qvQuatFromTwoVectors(QvQuaternion* q, const QvVector* a, const QvVector* b) {
    QvVector c;
    qvPointCross(&c, a, b);
    // For unit vectors this is twice the cosine of half the angle. Dividing the cross product by
    // it leaves the axis times the half-angle sine: at 90 degrees s is 1.414 and w 0.707. A dot
    // product rounded below -1 makes the root NaN, which also falls through to the opposite case.
    const float s = std::sqrt((1.0f + qvPointDot(a, b)) * 2.0f);
    if (s > 0.0f) {
        *q = {c.x / s, c.y / s, c.z / s, s * 0.5f};
        return;
    }
    // Opposite vectors: half turn about the axis perpendicular to a that is
    // farthest from a's largest component.
    const float ax = std::fabs(a->x), ay = std::fabs(a->y), az = std::fabs(a->z);
    // Crossing with the axis of a's smallest component keeps the product's length at 0.816 or more
    // for unit a, so normalising is well conditioned. For a = (1, 0, 0), e is y and the turn is
    // about z.
    QvVector e = {0.0f, 0.0f, 0.0f};
    if (ax <= ay && ax <= az) {
        e.x = 1.0f;
    } else if (ay <= az) {
        e.y = 1.0f;
    } else {
        e.z = 1.0f;
    }
    QvVector axis;
    qvPointCross(&axis, a, &e);
    qvPointNormalize(&axis, &axis);
    *q = {axis.x, axis.y, axis.z, 0.0f};
}
