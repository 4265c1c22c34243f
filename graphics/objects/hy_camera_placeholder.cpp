// Stands in for the object layer's cameras until they are built.
#include "graphics/objects/hy_camera_placeholder.h"

namespace {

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
    m_eye = other->m_eye;
    m_target = other->m_target;
    m_up = other->m_up;
    return 1;
}
