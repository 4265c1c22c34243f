/*
 * Builds and tears down a view that owns its matrix stack, camera and light records, and keeps the
 * one current-view pointer. Other code reaches the view and its camera through that pointer, which
 * is null until LckSetCurrentView is called and again once the current view is destroyed. Both
 * camera setters place the camera first, then apply their own orientation and refresh it. Light
 * records are reused from an array sized once at construction.
 */
#include "effects/base/view/lck_view.h"

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_matrix_stack.h"
#include "graphics/lib/view/qv_fog.h"

namespace {

constexpr int32_t kViewDefaultCapacity = 64;

LckView* g_lckCurrentView = nullptr;

}  // namespace

LckView::LckView(int32_t capacity, int32_t lightCount) {
    m_tag = PlMakeTag("SPSB");
    LckMtxIdentity(&projection);
    m_stack = new LckMatrixStack(capacity < 0 ? kViewDefaultCapacity : capacity);
    m_camera = new LckCamera;
    // The product is checked in 64 bits before it is narrowed, so a huge count gives no lights
    // instead of a short block; 8 lights take 576 bytes.
    if (lightCount > 0 && uint64_t(lightCount) * sizeof(LckLightRecord) <= UINT32_MAX) {
        const uint32_t bytes = uint32_t(lightCount * sizeof(LckLightRecord));
        m_lights = static_cast<LckLightRecord*>(LckHeapAlloc(bytes, 0));
        if (m_lights != nullptr) {
            // The count is set only once the block exists, so loops over the lights run zero times
            // after a failed allocation. Missing lights do not mark the view as failed.
            m_lightCount = lightCount;
            for (int32_t i = 0; i < lightCount; ++i) m_lights[i] = LckLightRecord{};
        }
    }
    if (m_stack == nullptr || m_camera == nullptr) m_flags |= LCK_OBJECT_FAILED;
}

LckView::~LckView() {
    // Cleared first so that LckGetCurrentView cannot hand out a destroyed view.
    if (g_lckCurrentView == this) g_lckCurrentView = nullptr;
    delete m_stack;
    delete m_camera;
    if (m_lights != nullptr) LckHeapFree(m_lights, 0);
}

// The record is not claimed here: until the caller sets inUse, the next call returns the same one.
LckLightRecord* LckView::FindFreeLight() {
    for (int32_t i = 0; i < m_lightCount; ++i) {
        if (m_lights[i].inUse == 0) return &m_lights[i];
    }
    return nullptr;
}

void LckView::ReleaseLights() {
    for (int32_t i = 0; i < m_lightCount; ++i) m_lights[i].inUse = 0;
}

LckLightRecord* LckView::GetLight(int32_t i) {
    return i >= 0 && i < m_lightCount ? &m_lights[i] : nullptr;
}

// Writes the placement only; the caller must still set the roll or up vector and refresh.
int32_t LckView::PlaceCamera(const LckVec3* eye, const LckVec3* target, int32_t viewAngle,
                             float nearDist, float farDist, float aspect) {
    if (m_camera == nullptr) return 0;
    m_camera->SetEye(eye);
    m_camera->SetTarget(target);
    m_camera->viewAngle = viewAngle;
    m_camera->nearDist = nearDist;
    m_camera->farDist = farDist;
    m_camera->aspect = aspect;
    return 1;
}

void LckView::SetCamera(const LckVec3* eye, const LckVec3* target, int32_t viewAngle,
                        float nearDist, float farDist, float aspect, int32_t roll) {
    if (PlaceCamera(eye, target, viewAngle, nearDist, farDist, aspect) == 0) return;
    m_camera->SetRoll(roll);
    m_camera->Refresh();
    m_camera->TakeChanged();
}

void LckView::SetCameraUp(const LckVec3* eye, const LckVec3* target, const LckVec3* up,
                          int32_t viewAngle, float nearDist, float farDist, float aspect) {
    if (PlaceCamera(eye, target, viewAngle, nearDist, farDist, aspect) == 0) return;
    m_camera->SetUp(up);
    m_camera->Refresh();
    m_camera->TakeChanged();
}

LckMatrix* LckView::GetMatrix() { return m_stack != nullptr ? m_stack->Top() : nullptr; }

void LckView::SetMatrix(const LckMatrix* matrix) {
    LckMatrix* top = GetMatrix();
    if (top != nullptr && matrix != nullptr) *top = *matrix;
}

LckMatrix* LckView::PushMatrix() { return m_stack != nullptr ? m_stack->Push() : nullptr; }

LckMatrix* LckView::PopMatrix() { return m_stack != nullptr ? m_stack->Pop() : nullptr; }

void LckView::ApplyFog() const {
    qvFogSetMode(fogMode);
    qvFogSetColor(fogColour[0], fogColour[1], fogColour[2]);
    qvFogSetLinear(fogStart, fogEnd);
}

void LckView::SetRenderState(uint32_t word) {
    // Bits outside the mask are dropped and 0x40 is forced on: 0 becomes 0x40, and 0xFFFFFFFF
    // becomes 0x80000CC0, the starting value.
    renderState = (word & 0x80000C80u) | 0x40u;
    renderStateNext = 0;
}

LckView* LckGetCurrentView() { return g_lckCurrentView; }

void LckSetCurrentView(LckView* view) { g_lckCurrentView = view; }

LckCamera* LckCurrentCamera() { return g_lckCurrentView != nullptr ? g_lckCurrentView->GetCamera() : nullptr; }
