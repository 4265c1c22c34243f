// Matrices built from scratch: rotations, scaling, translation, projections.
#include <cmath>
#include <initializer_list>

#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/view/qv_view.h"

// Rotating the identity in place relies on the rotate routines leaving the other elements alone
// when dst is src. A zero angle leaves the exact identity; the other single-axis and three-axis
// builders work the same way.
void qvMtxRotationX(QvMatrix* m, QvAngle a) {
    *m = kQvMtxIdentity;
    qvMtxRotateX(m, m, a);
}
void qvMtxRotationY(QvMatrix* m, QvAngle a) {
    *m = kQvMtxIdentity;
    qvMtxRotateY(m, m, a);
}
void qvMtxRotationZ(QvMatrix* m, QvAngle a) {
    *m = kQvMtxIdentity;
    qvMtxRotateZ(m, m, a);
}
void qvMtxRotationXSinCos(QvMatrix* m, float s, float c) {
    *m = kQvMtxIdentity;
    qvMtxRotateXSinCos(m, m, s, c);
}
void qvMtxRotationYSinCos(QvMatrix* m, float s, float c) {
    *m = kQvMtxIdentity;
    qvMtxRotateYSinCos(m, m, s, c);
}
void qvMtxRotationZSinCos(QvMatrix* m, float s, float c) {
    *m = kQvMtxIdentity;
    qvMtxRotateZSinCos(m, m, s, c);
}
void qvMtxRotationZYX(QvMatrix* m, QvAngle x, QvAngle y, QvAngle z) {
    *m = kQvMtxIdentity;
    qvMtxRotateZYXC(m, m, x, y, z);
}
void qvMtxRotationYZX(QvMatrix* m, QvAngle x, QvAngle y, QvAngle z) {
    *m = kQvMtxIdentity;
    qvMtxRotateYZXC(m, m, x, y, z);
}
void qvMtxRotationYXZ(QvMatrix* m, QvAngle x, QvAngle y, QvAngle z) {
    *m = kQvMtxIdentity;
    qvMtxRotateYXZC(m, m, x, y, z);
}

void qvMtxRotationAxis(QvMatrix* m, float x, float y, float z, QvAngle a) {
    QvVector axis = {x, y, z};
    // The formula below needs a unit axis. For axis (0, 0, 2) and 90 degrees it becomes (0, 0, 1)
    // with s = 1, c = 0 and t = 1, giving columns (0, 1, 0) and (-1, 0, 0) as Rz does.
    qvPointNormalize(&axis, &axis);
    float s, c;
    qvSinCosCore(a, &s, &c);
    const float t = 1.0f - c;
    x = axis.x;
    y = axis.y;
    z = axis.z;
    *m = {{t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0.0f,  //
           t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0.0f,  //
           t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0.0f,  //
           0.0f, 0.0f, 0.0f, 1.0f}};
}

void qvMtxScaling(QvMatrix* m, float sx, float sy, float sz) {
    *m = kQvMtxIdentity;
    m->m[0] = sx;
    m->m[5] = sy;
    m->m[10] = sz;
}

void qvMtxTranslation(QvMatrix* m, float x, float y, float z) {
    *m = kQvMtxIdentity;
    m->m[12] = x;
    m->m[13] = y;
    m->m[14] = z;
}

namespace {
// False as soon as one value is infinite or NaN.
bool AllFinite(std::initializer_list<float> values) {
    for (float v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}
}  // namespace

void qvMtxPerspective(QvMatrix* m, QvAngle fov, float aspect, float near, float far) {
    // The shift halves the full field of view, since the tangent is taken from the view axis to
    // the edge.
    const float t = std::tan(float(fov >> 1) * kQvAngleToRad) * qvViewGetScreenFactor();
    const double g = 1.0 / double(t);
    const float depth = far - near;
    const float m0 = float(g / double(aspect));
    const float m5 = float(g);
    // With near = 1 and far = 3, m10 is -0.5 and m14 is -1.5. Then z = -1 gives -1 over w = 1, and
    // z = -3 gives 0 over w = 3.
    const float m10 = float(-double(near) / double(depth));
    const float m14 = float(-(double(far) * double(near)) / double(depth));
    // Checks the finished elements instead of each parameter, which catches overflow as well as
    // zero divisors.
    if (!AllFinite({m0, m5, m10, m14})) {
        *m = kQvMtxIdentity;
        return;
    }
    *m = {};
    m->m[0] = m0;
    m->m[5] = m5;
    m->m[10] = m10;
    // Makes w equal to -z, so the later divide shrinks distant points.
    m->m[11] = -1.0f;
    m->m[14] = m14;
}

void qvMtxOrtho(QvMatrix* m, float left, float right, float bottom, float top, float near,
                float far) {
    const float w = right - left, h = top - bottom, d = far - near;
    const float m0 = 2.0f / w, m5 = 2.0f / h, m10 = -1.0f / d;
    // For left = 0 and right = 4, m0 is 0.5 and m12 is -1, so x = 0 maps to -1 and x = 4 to 1.
    // Depth runs from -1 at near to 0 at far without a divide, as w stays 1.
    const float m12 = -(left + right) / w, m13 = -(bottom + top) / h, m14 = -far / d;
    if (!AllFinite({m0, m5, m10, m12, m13, m14})) {
        *m = kQvMtxIdentity;
        return;
    }
    *m = {};
    m->m[0] = m0;
    m->m[5] = m5;
    m->m[10] = m10;
    m->m[12] = m12;
    m->m[13] = m13;
    m->m[14] = m14;
    m->m[15] = 1.0f;
}
