// Editing operations on a camera record in place.
#include "graphics/lib/camera/qv_camera.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_scalar.h"

namespace {

QvVector Sub(const QvVector& a, const QvVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
QvVector Add(const QvVector& a, const QvVector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
QvVector Scale(const QvVector& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

// R(axis, angle) applied to v as a direction.
QvVector Rotate(const QvVector& axis, QvAngle angle, const QvVector& v) {
    // The direction goes through qvPointRotate, so callers pass differences of points and add the
    // pivot back themselves.
    QvMatrix r;
    qvMtxRotationAxis(&r, axis.x, axis.y, axis.z, angle);
    QvVector out;
    qvPointRotate(&out, &r, &v);
    return out;
}

QvVector Normalised(const QvVector& v) {
    QvVector out;
    qvPointNormalize(&out, &v);
    return out;
}

QvVector Cross(const QvVector& a, const QvVector& b) {
    QvVector out;
    qvPointCross(&out, &a, &b);
    return out;
}

// from + (to - from) * distance / |to - from|; from unchanged when the two
// coincide.
void MoveToward(QvVector* from, const QvVector& to, float distance) {
    const QvVector d = Sub(to, *from);
    const float lengthSq = qvPointLengthSq(&d);
    // Written as a negated comparison so that a NaN length is turned away along with zero. The
    // distance is not limited: from 0 toward 4 on one axis, a distance of 1 gives 1, 5 passes the
    // target and -1 moves away.
    if (!(lengthSq > 0.0f)) return;
    *from = Add(*from, Scale(d, distance * qvRsqrtCore(lengthSq)));
}

}  // namespace

// Turns the up vector about the line of sight; eye and target stay. Like the other operations that
// use aim.up, it needs the up-vector layout, since the twist angle and the up point share the same
// bytes.
void qvCameraRoll(QvCameraData* d, QvAngle angle) {
    const QvVector f = Normalised(Sub(d->aim.target, d->eye));
    d->aim.up = Rotate(f, angle, d->aim.up);
}

// Swings the target about the eye, around the axis square to the view and up. The two must not be
// parallel, as their cross product is then zero and gives no axis. The up vector is not turned
// along.
void qvCameraPitch(QvCameraData* d, QvAngle angle) {
    const QvVector v = Sub(d->aim.target, d->eye);
    const QvVector axis = Normalised(Cross(v, d->aim.up));
    d->aim.target = Add(d->eye, Rotate(axis, angle, v));
}

// Turning about the negated up vector equals turning about up by the opposite angle.
void qvCameraYaw(QvCameraData* d, QvAngle angle) {
    const QvVector v = Sub(d->aim.target, d->eye);
    d->aim.target = Add(d->eye, Rotate(Scale(d->aim.up, -1.0f), angle, v));
}

void qvCameraOrbitUp(QvCameraData* d, QvAngle angle) {
    const QvVector v = Sub(d->eye, d->aim.target);
    d->eye = Add(d->aim.target, Rotate(d->aim.up, angle, v));
}

// Unlike qvCameraPitch this turns the up vector by the same rotation, so the angle between view
// and up is kept and the orbit can pass over the top of the target.
void qvCameraOrbitPitch(QvCameraData* d, QvAngle angle) {
    const QvVector v = Sub(d->eye, d->aim.target);
    const QvVector axis = Normalised(Cross(Normalised(v), d->aim.up));
    d->eye = Add(d->aim.target, Rotate(axis, angle, v));
    d->aim.up = Rotate(axis, angle, d->aim.up);
}

void qvCameraOrbitY(QvCameraData* d, QvAngle angle) {
    float s, c;
    qvSinCosCore(angle, &s, &c);
    const QvVector t = d->aim.target;
    // Both offsets are read before the eye is written, since each result needs both. At 90 degrees
    // an offset of x = 0, z = 5 becomes x = 5, z = 0; the height does not change.
    const float ex = d->eye.x - t.x, ez = d->eye.z - t.z;
    d->eye.x = t.x + c * ex + s * ez;
    d->eye.z = t.z - s * ex + c * ez;
    // The up vector takes the same turn, without the target as pivot because it is a direction.
    const float ux = d->aim.up.x, uz = d->aim.up.z;
    d->aim.up.x = c * ux + s * uz;
    d->aim.up.z = -s * ux + c * uz;
}

void qvCameraDollyEye(QvCameraData* d, float distance) {
    MoveToward(&d->eye, d->aim.target, distance);
}

void qvCameraDollyTarget(QvCameraData* d, float distance) {
    // Along (eye - target), scaled by the same eye-target distance.
    MoveToward(&d->aim.target, d->eye, distance);
}

// Moves the eye alone, in the horizontal plane, and leaves its height. With dx = 3, dz = 4 and
// distance 5 the length is 5, k is 1 and the eye moves by (3, 4).
void qvCameraAdvanceXZ(QvCameraData* d, float distance) {
    const float dx = d->aim.target.x - d->eye.x, dz = d->aim.target.z - d->eye.z;
    const float lengthSq = dx * dx + dz * dz;
    if (!(lengthSq > 0.0f)) return;
    const float k = distance * qvRsqrtCore(lengthSq);
    d->eye.x += dx * k;
    d->eye.z += dz * k;
}

void qvCameraMove(QvCameraData* d, float a, float b, float c) {
    const QvVector f = Normalised(Sub(d->aim.target, d->eye));
    // Not normalised, so the sideways step a scales with the length of up and shrinks as up leans
    // toward the view direction.
    const QvVector side = Cross(d->aim.up, f);
    const QvVector offset = Add(Add(Scale(side, a), Scale(d->aim.up, b)), Scale(f, c));
    // Eye and target get the same offset, which keeps the view direction and distance.
    d->eye = Add(d->eye, offset);
    d->aim.target = Add(d->aim.target, offset);
}
