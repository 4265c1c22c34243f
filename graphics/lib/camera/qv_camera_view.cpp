// View and projection matrices of the four camera kinds, and the conversion
// to the up-vector form.
#include <cstring>

#include "graphics/lib/camera/qv_camera.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

QvVector ViewSub(const QvVector& a, const QvVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Look-at with z = normalise(eye - target) and x = normalise(side x z).
void LookAt(QvMatrix* out, const QvCameraData* d, const QvVector& side) {
    // The z axis points from the target back to the eye, since the camera looks down its own -z.
    // With eye (0,0,5), target at the origin and side (0,1,0), z is (0,0,1), x is (1,0,0) and y is
    // (0,1,0).
    QvVector z, x, y;
    const QvVector back = ViewSub(d->eye, d->aim.target);
    qvPointNormalize(&z, &back);
    QvVector sx;
    qvPointCross(&sx, &side, &z);
    qvPointNormalize(&x, &sx);
    // No normalise is needed here: z and x are already unit length and at right angles, so their
    // cross product is a unit vector.
    qvPointCross(&y, &z, &x);
    qvMtxViewFromAxes(out, &d->eye, &x, &y, &z);
}

// -a on the 16-bit circle (angles wrap modulo 65536), defined for every a.
QvAngle Negated(QvAngle a) { return QvAngle(0u - uint32_t(a)); }

}  // namespace

// A kind other than these two, even an unknown one, gets the full 56 bytes.
int32_t qvCameraDataSize(uint32_t kind) {
    return kind == QV_CAMERA_EULER || kind == QV_CAMERA_TWIST ? 48 : 56;
}

void qvMtxViewFromAxes(QvMatrix* out, const QvVector* eye, const QvVector* x, const QvVector* y,
                       const QvVector* z) {
    float* m = out->m;
    const QvVector* axes[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
        // Axis k fills row k of a column-major matrix, and its translation is minus the eye's
        // distance along that axis, so the eye itself maps to the origin.
        m[k] = axes[k]->x;
        m[4 + k] = axes[k]->y;
        m[8 + k] = axes[k]->z;
        m[12 + k] = -qvPointDot(axes[k], eye);
    }
    m[3] = m[7] = m[11] = 0.0f;
    m[15] = 1.0f;
}

void qvCameraViewUpVector(QvMatrix* out, const QvCameraData* d) { LookAt(out, d, d->aim.up); }

// The up point is a position, so the side direction is taken from the eye and changes whenever the
// eye moves. The point must not lie on the line of sight, or x has no direction.
void qvCameraViewUpPoint(QvMatrix* out, const QvCameraData* d) {
    LookAt(out, d, ViewSub(d->aim.upPoint, d->eye));
}

void qvCameraViewTwist(QvMatrix* out, const QvCameraData* d) {
    QvMatrix look, twist;
    LookAt(&look, d, {0.0f, 1.0f, 0.0f});
    qvMtxRotationZ(&twist, Negated(d->aim.twist));
    qvMtxMultiply(out, &twist, &look);
}

void qvCameraViewEuler(QvMatrix* out, const QvCameraData* d) {
    // A view matrix is the inverse of the camera's placement, so the angles are negated here and
    // the eye at the end. The order code decides only the sequence of the three rotations.
    const QvAngle ax = Negated(d->euler.angles[0]), ay = Negated(d->euler.angles[1]),
                  az = Negated(d->euler.angles[2]);
    switch (d->euler.order) {
        case QV_CAMERA_ORDER_XZY:
            qvMtxRotationX(out, ax);
            qvMtxRotateZC(out, out, az);
            qvMtxRotateYC(out, out, ay);
            break;
        case QV_CAMERA_ORDER_ZXY:
            qvMtxRotationZ(out, az);
            qvMtxRotateXC(out, out, ax);
            qvMtxRotateYC(out, out, ay);
            break;
        default:  // order 0, and the words the data never holds
            qvMtxRotationX(out, ax);
            qvMtxRotateYC(out, out, ay);
            qvMtxRotateZC(out, out, az);
            break;
    }
    // This comes after the rotations so that the eye is moved to the origin first and the turns
    // then happen about it.
    qvMtxTranslateXYZ(out, out, -d->eye.x, -d->eye.y, -d->eye.z);
}

// With a null argument, null data or an unknown kind, out keeps its previous contents.
void qvCameraViewMatrix(QvMatrix* out, const QvCamera* camera) {
    if (out == nullptr || camera == nullptr || camera->data == nullptr) return;
    switch (camera->kind) {
        case QV_CAMERA_TWIST: qvCameraViewTwist(out, camera->data); break;
        case QV_CAMERA_UP_VECTOR: qvCameraViewUpVector(out, camera->data); break;
        case QV_CAMERA_UP_POINT: qvCameraViewUpPoint(out, camera->data); break;
        case QV_CAMERA_EULER: qvCameraViewEuler(out, camera->data); break;
        default: break;
    }
}

void qvCameraToLookAt(QvCameraData* out, const QvCamera* camera) {
    if (out == nullptr || camera == nullptr || camera->data == nullptr) return;
    const QvCameraData* d = camera->data;
    // Copies the fields in front of aim, which the kinds have in common. memmove allows out to be
    // the camera's own data; for the same reason target and up stay in locals until the last read
    // from d.
    std::memmove(out, d, offsetof(QvCameraData, aim));
    QvVector target = d->aim.target, up;
    switch (camera->kind) {
        case QV_CAMERA_TWIST: {
            QvMatrix view;
            qvCameraViewTwist(&view, d);
            // Row 1 of the view is the camera's y axis in world space, with the twist already in
            // it.
            const QvVector row1 = {view.m[1], view.m[5], view.m[9]};
            qvPointNormalize(&up, &row1);
            break;
        }
        case QV_CAMERA_UP_VECTOR:
            // Taken over as it is, without the normalise that the twist and up-point cases do.
            up = d->aim.up;
            break;
        case QV_CAMERA_UP_POINT: {
            const QvVector u = ViewSub(d->aim.upPoint, d->eye);
            qvPointNormalize(&up, &u);
            break;
        }
        case QV_CAMERA_EULER: {
            QvMatrix view, c;
            qvCameraViewEuler(&view, d);
            qvMtxInverseOrtho(&c, &view);
            // The inverse holds the camera's y axis in m[4..6], its z axis in m[8..10] and the eye
            // in m[12..14]. Euler data has no target, so one is set a unit ahead along -z: eye
            // (0,0,5) with zero angles gives (0,0,4).
            up = {c.m[4], c.m[5], c.m[6]};
            target = {c.m[12] - c.m[8], c.m[13] - c.m[9], c.m[14] - c.m[10]};
            break;
        }
        default:
            return;
    }
    out->aim.target = target;
    out->aim.up = up;
}

void qvCameraProjection(QvMatrix* out, const QvCamera* camera) {
    if (out == nullptr || camera == nullptr) return;
    const uint32_t k = camera->kind;
    const bool known = k == QV_CAMERA_TWIST || k == QV_CAMERA_UP_VECTOR ||
                       k == QV_CAMERA_UP_POINT || k == QV_CAMERA_EULER;
    if (known && camera->data != nullptr) {
        const QvCameraData* d = camera->data;
        qvMtxPerspective(out, d->fov, d->aspect, d->nearDist, d->farDist);
    } else {
        // Unlike the view matrix, out is still written for an unknown kind or null data, through a
        // perspective call with all zeros.
        qvMtxPerspective(out, 0, 0.0f, 0.0f, 0.0f);
    }
}
