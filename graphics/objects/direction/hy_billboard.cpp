#include "graphics/objects/direction/hy_billboard.h"

#include <cmath>

#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/objects/system/hy_error.h"

namespace {

constexpr int32_t kErrorNotImplemented = 119;
constexpr int32_t kLevelWarning = 3;

using RotateFn = void (*)(QvMatrix*, const QvMatrix*, QvAngle);

// The fixed rotations that turn the flattened line of sight into the target
// direction of the Y and X billboards (columns as given).
struct FixedRotations {
    QvMatrix toY;  // columns (0, 0, 1), (0, 1, 0), (-1, 0, 0)
    QvMatrix toX;  // columns (1, 0, 0), (0, 0, 1), (0, -1, 0)
};

const FixedRotations& Fixed() {
    static const FixedRotations rotations = [] {
        FixedRotations r;
        qvMtxIdentity(&r.toY);
        const QvVector y0 = {0.0f, 0.0f, 1.0f}, y1 = {0.0f, 1.0f, 0.0f}, y2 = {-1.0f, 0.0f, 0.0f};
        qvMtxSetColumn(&r.toY, 0, &y0);
        qvMtxSetColumn(&r.toY, 1, &y1);
        qvMtxSetColumn(&r.toY, 2, &y2);
        qvMtxIdentity(&r.toX);
        const QvVector x0 = {1.0f, 0.0f, 0.0f}, x1 = {0.0f, 0.0f, 1.0f}, x2 = {0.0f, -1.0f, 0.0f};
        qvMtxSetColumn(&r.toX, 0, &x0);
        qvMtxSetColumn(&r.toX, 1, &x1);
        qvMtxSetColumn(&r.toX, 2, &x2);
        return r;
    }();
    return rotations;
}

QvVector Normalised(QvVector v) {
    qvVecNormalize(&v, &v);
    return v;
}

// The input's axis (input x axis as a direction), normalised.
QvVector Axis(const QvMatrix& in, const QvVector& axis) {
    QvVector4 d;
    qvMtxTransformVector(&d, &in, &axis);
    return Normalised({d.x, d.y, d.z});
}

// out = T(t) x R x T(-t) x in, R taking unit q onto unit r; nearly opposite
// directions take a half turn of the input about its own fixed axis.
void TurnOnto(QvMatrix* out, const QvMatrix* in, const QvVector& q, const QvVector& r,
              RotateFn halfTurn) {
    const float c = qvVecDot(&q, &r);
    const float b = std::sqrt((c + 1.0f) * 2.0f);
    if (!(b >= 0.01f)) {  // nearly opposite (rounding may take c below -1)
        halfTurn(out, in, 0x8000);
        return;
    }
    QvVector axis;
    qvVecCross(&axis, &q, &r);
    const QvQuaternion quat = {axis.x / b, axis.y / b, axis.z / b, b * 0.5f};
    QvMatrix rotation;
    qvQuatToMatrix(&rotation, &quat);
    QvVector t;
    qvMtxGetTranslation(&t, in);
    const QvVector back = {-t.x, -t.y, -t.z};
    QvMatrix to, from, m;
    qvMtxTranslate(&to, &kQvMtxIdentity, &t);
    qvMtxTranslate(&from, &kQvMtxIdentity, &back);
    qvMtxMultiply(&m, &to, &rotation);
    qvMtxMultiply(&m, &m, &from);
    qvMtxMultiply(out, &m, in);
}

// The flattened line of sight turned by a fixed rotation.
QvVector Turned(const QvMatrix& fixed, const QvVector& v) {
    QvVector4 d;
    qvMtxTransformVector(&d, &fixed, &v);
    return {d.x, d.y, d.z};
}

}  // namespace

void HyBillboardY(QvMatrix* out, const QvMatrix* in) {
    QvVector t;
    qvMtxGetTranslation(&t, in);
    const QvVector q = Axis(*in, {1.0f, 0.0f, 0.0f});
    const QvVector r = Turned(Fixed().toY, Normalised({t.x, 0.0f, t.z}));
    TurnOnto(out, in, q, r, qvMtxRotateY);
}

void HyBillboardX(QvMatrix* out, const QvMatrix* in) {
    QvVector t;
    qvMtxGetTranslation(&t, in);
    const QvVector q = Axis(*in, {0.0f, 1.0f, 0.0f});
    const QvVector r = Turned(Fixed().toX, Normalised({0.0f, t.y, t.z}));
    TurnOnto(out, in, q, r, qvMtxRotateZ);
}

void HyBillboardFree(QvMatrix* out, const QvMatrix* in) {
    QvVector t;
    qvMtxGetTranslation(&t, in);
    const QvVector q = Axis(*in, {0.0f, 0.0f, -1.0f});
    TurnOnto(out, in, q, Normalised(t), qvMtxRotateX);
}

void HyBillboardZ(QvMatrix*, const QvMatrix*) { HyErrorHook(kLevelWarning, kErrorNotImplemented); }
