// Camera moves in world and camera space, turns about the eye and orbits
// about the target.
#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/objects/camera/hy_camera.h"

// The translating moves end here: a world-space offset is added in place to the eye, the target or
// both, and Changed() follows once. With both flags the direction and distance of sight stay as
// they were; with one, the line of sight changes.
void HyCamera::Offset(const QvVector& d, bool eye, bool target) {
    QvCameraData* r = m_holder->record;
    if (eye) qvPointAdd(&r->eye, &r->eye, &d);
    if (target) qvPointAdd(&r->aim.target, &r->aim.target, &d);
    Changed();
}

void HyCamera::Move(const QvVector* v) { Offset(*v, true, true); }
void HyCamera::MoveXYZ(float x, float y, float z) { Offset({x, y, z}, true, true); }
void HyCamera::MoveX(float d) { Offset({d, 0.0f, 0.0f}, true, true); }
void HyCamera::MoveY(float d) { Offset({0.0f, d, 0.0f}, true, true); }
void HyCamera::MoveZ(float d) { Offset({0.0f, 0.0f, d}, true, true); }
void HyCamera::MoveEye(const QvVector* v) { Offset(*v, true, false); }
void HyCamera::MoveEyeXYZ(float x, float y, float z) { Offset({x, y, z}, true, false); }
void HyCamera::MoveTarget(const QvVector* v) { Offset(*v, false, true); }
void HyCamera::MoveTargetXYZ(float x, float y, float z) { Offset({x, y, z}, false, true); }

void HyCamera::MoveEx(float x, float y, float z, int eye, int target) {
    Offset({x, y, z}, eye != 0, target != 0);
}

// The library moves eye and target together; the offset is taken from a
// moved copy so that either may stay.
void HyCamera::OffsetLocal(float r, float u, float f, bool eye, bool target) {
    // Copied by value, so the library's move leaves the real record alone until Offset writes to
    // it.
    QvCameraData moved = *m_holder->record;
    qvCameraMove(&moved, r, u, f);
    QvVector d;
    // The eye's shift is the camera-space step expressed in world axes. A step right of 2 for a
    // camera whose right is world +X gives d = (2, 0, 0).
    qvPointDiff(&d, &moved.eye, &m_holder->record->eye);
    Offset(d, eye, target);
}

void HyCamera::MoveLocal(const QvVector* v) { OffsetLocal(v->x, v->y, v->z, true, true); }
void HyCamera::MoveLocalXYZ(float r, float u, float f) { OffsetLocal(r, u, f, true, true); }
void HyCamera::MoveRight(float r) { OffsetLocal(r, 0.0f, 0.0f, true, true); }
void HyCamera::MoveUp(float u) { OffsetLocal(0.0f, u, 0.0f, true, true); }
void HyCamera::MoveForward(float f) { OffsetLocal(0.0f, 0.0f, f, true, true); }
void HyCamera::MoveLocalEye(float r, float u, float f) { OffsetLocal(r, u, f, true, false); }
void HyCamera::MoveLocalTarget(float r, float u, float f) { OffsetLocal(r, u, f, false, true); }

void HyCamera::MoveLocalEx(float r, float u, float f, int eye, int target) {
    OffsetLocal(r, u, f, eye != 0, target != 0);
}

namespace {

QvVector RotateAbout(const QvVector& axis, QvAngle angle, const QvVector& v) {
    QvQuaternion q;
    qvQuatFromAxisAngle(&q, &axis, angle);
    QvMatrix m;
    qvQuatToMatrix(&m, &q);
    QvVector out;
    qvPointRotate(&out, &m, &v);
    return out;
}

}  // namespace

void HyCamera::TurnXYZ(QvAngle x, QvAngle y, QvAngle z) {
    QvCameraData* r = m_holder->record;
    QvVector d, right, axisY;
    qvPointDiff(&d, &r->aim.target, &r->eye);
    // Taken before the pitch: a turn about this axis leaves the axis itself unmoved and square to
    // d, so the next cross product can still use it.
    qvPointCross(&right, &r->aim.up, &d);
    if (x != 0) d = RotateAbout(right, x, d);
    // Square to the already pitched line of sight, so the y turn goes about the camera's own
    // tilted axis and not about aim.up. With up (0, 1, 0) and an unpitched d of (0, 0, -1), right
    // is (-1, 0, 0) and this gives (0, 1, 0).
    qvPointCross(&axisY, &d, &right);
    if (y != 0) d = RotateAbout(axisY, y, d);
    qvPointAdd(&r->aim.target, &r->eye, &d);
    Changed();
    if (z != 0) AddRoll(z);
}

void HyCamera::Turn(const QvAngle angles[3]) { TurnXYZ(angles[0], angles[1], angles[2]); }
void HyCamera::TurnX(QvAngle x) { TurnXYZ(x, 0, 0); }
void HyCamera::TurnY(QvAngle y) { TurnXYZ(0, y, 0); }
void HyCamera::TurnZ(QvAngle z) { TurnXYZ(0, 0, z); }

void HyCamera::OrbitXYZ(QvAngle x, QvAngle y, QvAngle z) {
    if (m_holder == nullptr || m_holder->record == nullptr) return;
    // Yaw goes before pitch here, the reverse of TurnXYZ. Both calls change the record directly,
    // so Changed() has to come after them.
    qvCameraOrbitY(m_holder->record, y);
    qvCameraOrbitPitch(m_holder->record, x);
    Changed();
    if (z != 0) AddRoll(z);
}

void HyCamera::Orbit(const QvAngle angles[3]) { OrbitXYZ(angles[0], angles[1], angles[2]); }
void HyCamera::OrbitX(QvAngle x) { OrbitXYZ(x, 0, 0); }
void HyCamera::OrbitY(QvAngle y) { OrbitXYZ(0, y, 0); }
void HyCamera::OrbitZ(QvAngle z) { OrbitXYZ(0, 0, z); }
