/*
 * Keeps eye, target and up vector and derives the view matrix from them only when it is asked for.
 * Setters raise two flags: the dirty flag is cleared by rebuilding the matrix, the changed flag by
 * the caller that takes it, so neither consumer disturbs the other.
 */
#include "effects/base/view/lck_camera.h"

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "graphics/lib/camera/qv_camera.h"

LckCamera::LckCamera() {
    m_tag = PlMakeTag("SPCM");
    LckMtxIdentity(&m_view);
}

void LckCamera::SetEye(float x, float y, float z) {
    m_eye.x = x, m_eye.y = y, m_eye.z = z;
    Touch();
}

void LckCamera::SetEye(const LckVec3* v) { SetEye(v->x, v->y, v->z); }

void LckCamera::SetTarget(float x, float y, float z) {
    m_target.x = x, m_target.y = y, m_target.z = z;
    Touch();
}

void LckCamera::SetTarget(const LckVec3* v) { SetTarget(v->x, v->y, v->z); }

void LckCamera::SetUp(float x, float y, float z) {
    m_up.x = x, m_up.y = y, m_up.z = z;
    Touch();
}

void LckCamera::SetUp(const LckVec3* v) { SetUp(v->x, v->y, v->z); }

// Uses the eye and target of this moment, so both should be set first; moving them later does not
// recompute the up vector.
void LckCamera::SetRoll(int32_t roll) {
    QvCameraData twist = {};
    twist.fov = viewAngle;
    twist.aspect = aspect;
    twist.nearDist = nearDist;
    twist.farDist = farDist;
    twist.eye = {m_eye.x, m_eye.y, m_eye.z};
    twist.aim.target = {m_target.x, m_target.y, m_target.z};
    twist.aim.twist = roll;
    const QvCamera camera = {QV_CAMERA_TWIST, &twist};
    QvCameraData full = {};
    qvCameraToLookAt(&full, &camera);
    m_up.x = full.aim.up.x, m_up.y = full.aim.up.y, m_up.z = full.aim.up.z;
    m_roll = 0;
    Touch();
}

void LckCamera::Refresh() {
    if (m_dirty == 0) return;
    LckVec3 z, y, x;
    LckVecSub(&z, &m_eye, &m_target);
    LckVecNormalize(&z, nullptr);
    const float along = LckVecDot(&z, &m_up);
    // Removes the part of up that lies along the view axis, so up need not be perpendicular to it
    // beforehand.
    y = {m_up.x - z.x * along, m_up.y - z.y * along, m_up.z - z.z * along, 0.0f};
    LckVecNormalize(&y, nullptr);
    LckVecCross(&x, &y, &z);
    LckMatrix& m = m_view;
    // The axes fill the rows of the rotation, which makes it the inverse of the camera's
    // orientation.
    m.m[0] = x.x, m.m[4] = x.y, m.m[8] = x.z;
    m.m[1] = y.x, m.m[5] = y.y, m.m[9] = y.z;
    m.m[2] = z.x, m.m[6] = z.y, m.m[10] = z.z;
    m.m[3] = m.m[7] = m.m[11] = 0.0f;
    // Moves the eye to the origin. With the default eye (0, 0, 200) looking at the origin, z is
    // (0, 0, 1) and element 14 becomes -200.
    m.m[12] = -LckVecDot(&x, &m_eye);
    m.m[13] = -LckVecDot(&y, &m_eye);
    m.m[14] = -LckVecDot(&z, &m_eye);
    m.m[15] = 1.0f;
    if (m_roll != 0) {
        // About the view axis: applied after the look-at, in eye space.
        LckMatrix turn;
        LckMtxRotateZ(&turn, -m_roll, LckMtxIdentityConst());
        LckMtxMul(&m, &turn, &m_view);
    }
    m_dirty = 0;
}

void LckCamera::GetViewMatrix(LckMatrix* out) { *out = *ViewMatrix(); }

const LckMatrix* LckCamera::ViewMatrix() {
    Refresh();
    return &m_view;
}

int32_t LckCamera::TakeChanged() {
    const int32_t changed = m_changed;
    m_changed = 0;
    return changed;
}
