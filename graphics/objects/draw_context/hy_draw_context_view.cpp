// A draw context's runtime view and the settings mirrored into it.
#include "effects/base/view/lck_view.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

// Copies the camera and the draw settings into the context's runtime view. SyncView needs both a
// view and a camera and returns 0 without either. The shader setters also keep a copy in the
// context when there is no view, whereas the flag, unit count and range are dropped in that case.
int HyDrawContext::SyncView() {
    if (m_view == nullptr || m_camera == nullptr) return 0;
    QvVector4 eye, target, up;
    m_camera->GetPosition(&eye);
    m_camera->GetTarget(&target);
    m_camera->GetUpVector(&up);
    const LckVec3 e = {eye.x, eye.y, eye.z, 1.0f};
    const LckVec3 t = {target.x, target.y, target.z, 1.0f};
    const LckVec3 u = {up.x, up.y, up.z, 0.0f};
    m_view->SetCameraUp(&e, &t, &u, m_camera->GetFovy(), m_camera->GetNear(), m_camera->GetFar(),
                        m_camera->GetAspect());
    return 1;
}

void HyDrawContext::SetViewFlag(int32_t flag) {
    if (m_view != nullptr) m_view->flag = flag;
}

void HyDrawContext::SetProjUnitCount(int32_t count) {
    if (m_view != nullptr) m_view->projUnitCount = count;
}

void HyDrawContext::SetViewRange(float a, float b) {
    if (m_view == nullptr) return;
    m_view->range[0] = a;
    m_view->range[1] = b;
}

void HyDrawContext::SetShaderMaskHigh(uint32_t value) {
    // Bits 26 to 31 move to bits 58 to 63: 0x04000000 becomes 0x0400000000000000. The view gets
    // the whole word.
    m_shaderMaskHigh = uint64_t(value & 0xFC000000u) << 32;
    if (m_view != nullptr) m_view->shaderWords[0] = value;
}

int32_t HyDrawContext::SetShaderLevel(int32_t level) {
    // The low seven bits land at bits 34 to 40: level 3 gives 0xC in the upper word, and level 130
    // counts as 2.
    m_shaderLevel = uint64_t((uint32_t(level) & 0x7F) << 2) << 32;
    if (m_view != nullptr) m_view->shaderWords[1] = uint32_t(level);
    return level;
}

void HyDrawContext::SetCullSwitch(int32_t on) {
    m_cullSwitch = on;
    if (m_view != nullptr) m_view->shaderWords[2] = on != 0 ? 1 : 0;
}

void HyDrawContext::SetShaderMaskLow(uint32_t value) {
    m_shaderMaskLow = value & 0x60u;
    if (m_view != nullptr) m_view->shaderWords[3] = value;
}
