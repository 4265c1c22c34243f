// In-place matrix helpers of the node passes.
#include "graphics/lib/model/qv_node_matrix.h"

#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_scalar.h"
#include "graphics/lib/model/qv_node_record.h"

// Edits node matrices in place, with the three axes at elements 0, 4 and 8 and the translation at
// 12. The node passes chain these helpers on one matrix, each acting in the space the previous one
// left.
void qvMtxTranslateLocal(QvMatrix* m, float x, float y, float z) {
    float* e = m->m;
    // Reads only elements 0 to 11 besides the sum itself, so no copy is needed. With column 0 =
    // (0, 3, 0) and x = 2, element 13 grows by 6.
    for (int r = 0; r < 3; ++r) e[12 + r] += x * e[r] + y * e[4 + r] + z * e[8 + r];
}

void qvMtxScaleAxes(QvMatrix* m, float sx, float sy, float sz) {
    float* e = m->m;
    for (int r = 0; r < 3; ++r) {
        e[r] *= sx;
        e[4 + r] *= sy;
        e[8 + r] *= sz;
    }
}

void qvMtxNormalizeAxis(QvMatrix* m, int32_t k) {
    if (k < 0 || k > 2) return;
    float* c = m->m + 4 * k;
    const float lengthSq = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    if (!(lengthSq > 0.0f)) return;  // zero or not a number: no direction to keep
    // Column (0, 3, 4) has lengthSq 25, so inv is about 0.2 and the column becomes (0, 0.6, 0.8).
    const float inv = qvRsqrt(lengthSq);
    c[0] *= inv;
    c[1] *= inv;
    c[2] *= inv;
}

void qvMtxCopyRotationC(QvMatrix* dst, const QvMatrix* src) {
    for (int col = 0; col < 3; ++col) {
        for (int r = 0; r < 3; ++r) dst->m[4 * col + r] = src->m[4 * col + r];
    }
}

void qvMtxRotateEulerOrder(QvMatrix* m, const QvAngleVector* a, uint32_t order) {
    // Callers pass the whole flag word, so the other bits must be masked off before the
    // comparison.
    switch (order & QV_NODE_ORDER_MASK) {
        case QV_NODE_ORDER_YZX:
            qvMtxRotateYZXC(m, m, a->x, a->y, a->z);
            break;
        case QV_NODE_ORDER_YXZ:
            qvMtxRotateYXZC(m, m, a->x, a->y, a->z);
            break;
        default:
            qvMtxRotateZYXC(m, m, a->x, a->y, a->z);
            break;
    }
}

void qvMtxRotXSinCos(QvMatrix* m, float s, float c) { qvMtxRotateXSinCos(m, m, s, c); }
void qvMtxRotYSinCos(QvMatrix* m, float s, float c) { qvMtxRotateYSinCos(m, m, s, c); }
void qvMtxRotZSinCos(QvMatrix* m, float s, float c) { qvMtxRotateZSinCos(m, m, s, c); }
