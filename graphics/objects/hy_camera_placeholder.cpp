// Stands in for the object layer's cameras until they are built.
#include "graphics/objects/hy_camera_placeholder.h"

#include "graphics/lib/camera/qv_camera.h"

namespace {

// Keeps the values of a look-at camera and builds its view matrix from them on request. Setters
// store their value and do no matrix work, so they can be called in any order before the matrix is
// fetched. A null pointer given to a vector setter or a getter with an output argument is ignored,
// leaving the old value or the output untouched.
void Widen(QvVector4* out, const QvVector& v) {
    if (out == nullptr) return;
    out->x = v.x;
    out->y = v.y;
    out->z = v.z;
    out->w = 1.0f;
}

}  // namespace

HyCamera::HyCamera()
    : m_eye{0.0f, 0.0f, 0.0f}, m_target{0.0f, 0.0f, -1.0f}, m_up{0.0f, 1.0f, 0.0f} {
    m_tag = PlMakeTag("HCAM");
}

void HyCamera::SetPosition(const QvVector* eye) {
    if (eye != nullptr) m_eye = *eye;
}

void HyCamera::SetTarget(const QvVector* target) {
    if (target != nullptr) m_target = *target;
}

void HyCamera::SetUpVector(const QvVector* up) {
    if (up != nullptr) m_up = *up;
}

void HyCamera::GetPosition(QvVector4* out) const { Widen(out, m_eye); }
void HyCamera::GetTarget(QvVector4* out) const { Widen(out, m_target); }
void HyCamera::GetUpVector(QvVector4* out) const { Widen(out, m_up); }

int HyCamera::Copy(const HyCamera* other) {
    if (other == nullptr) return 0;
    // The view matrix is left out because it is rebuilt at each request.
    m_eye = other->m_eye;
    m_target = other->m_target;
    m_up = other->m_up;
    m_fovy = other->m_fovy;
    m_aspect = other->m_aspect;
    m_near = other->m_near;
    m_far = other->m_far;
    return 1;
}

// Returns a pointer to the camera's own matrix, which the next call overwrites; use GetViewMatrix
// for a copy that has to last.
const QvMatrix* HyCamera::GetViewMatrixPtr() {
    QvCameraData data = {};
    data.fov = m_fovy;
    data.aspect = m_aspect;
    data.nearDist = m_near;
    data.farDist = m_far;
    data.eye = m_eye;
    data.aim.target = m_target;
    data.aim.up = m_up;
    qvCameraViewUpVector(&m_view, &data);
    return &m_view;
}

void HyCamera::GetViewMatrix(QvMatrix* out) {
    if (out != nullptr) *out = *GetViewMatrixPtr();
}
