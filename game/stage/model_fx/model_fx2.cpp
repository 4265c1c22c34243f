// The shot streak.
#include "game/stage/model_fx/model_fx2.h"

#include <cmath>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/object/lck_object.h"
#include "engine/effect_scene/scene_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/stage/bg_objects/bg_obj.h"
#include "game/stage/model_fx/model_fx_facing.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

namespace {

constexpr float kFx2StretchAt = 0.6f;
constexpr float kFx2StretchFromMatrix = 0.9f;
constexpr float kFx2WideScale = 3.0f;

}  // namespace

// The start is read from the matrix's translation, elements 12 to 14. Both points are copied into
// the task, so the record's pointers need not outlive the call.
TModelFx2* TModelFx2::Create(MlTask* parent, const TModelFx2Record& record, int32_t) {
    if (parent == nullptr || record.origin == nullptr || record.start == nullptr) return nullptr;
    const QvMatrix& m = *record.start;
    return new TModelFx2(parent, *record.origin, {m.m[12], m.m[13], m.m[14], 1.0f}, record.type, kFx2StretchFromMatrix);
}

TModelFx2* TModelFx2::CreateAt(MlTask* parent, const TModelFx2AtRecord& record, int32_t) {
    if (parent == nullptr || record.origin == nullptr || record.start == nullptr) return nullptr;
    return new TModelFx2(parent, *record.origin, *record.start, record.type, kFx2StretchAt);
}

TModelFx2::TModelFx2(MlTask* parent, const QvVector4& origin, const QvVector4& start, int32_t type, float stretch)
    : ApTask(parent), m_origin(origin), m_start(start), m_savedOrigin(origin), m_type(type) {
    // A start given as a point brings the caller's w, so it is set to 1 here to match the matrix
    // path.
    m_start.w = 1.0f;
    m_direction = {origin.x - m_start.x, origin.y - m_start.y, origin.z - m_start.z, 0.0f};
    // The type doubles as the effect index within the chosen bank. A failed bind leaves a task
    // that draws nothing but still counts down its lifetime.
    m_effect = BGObjBindEffect(type == 6 ? kZp07Bank : kCommonBank, type);
    if (m_effect != nullptr) {
        m_effect->StartEmitter(-1, 1);
        QvMatrix at;
        qvMtxTranslateXYZ(&at, &kQvMtxIdentity, origin.x, origin.y, origin.z);
        m_effect->SetMatrix(&at);
    }
    m_length = std::sqrt(m_direction.x * m_direction.x + m_direction.y * m_direction.y +
                         m_direction.z * m_direction.z);
    if (type == 2) m_scale[2] = m_length * 0.125f * stretch;
}

TModelFx2::~TModelFx2() { delete m_effect; }

void TModelFx2::Main() {
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (m_effect != nullptr) m_effect->Advance(CFrameTimer::GetScaledStep());
    // Lifetime drops by one per Main whatever the frame step, while the effect advances by the
    // scaled step.
    m_lifetime -= 1.0f;
    if (m_lifetime <= 0.0f) {
        delete m_effect;
        // Cleared so that a later Draw or Finish skips the effect and the destructor's delete does
        // nothing.
        m_effect = nullptr;
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
        Kill();
    }
}

void TModelFx2::Draw() {
    if (m_effect == nullptr) return;
    HyDrawContext* pass = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (pass == nullptr || pass->PushMatrix() == nullptr) return;
    const QvVector4& at = m_type == 2 ? m_origin : m_start;
    if (m_type == 2) m_scale[0] = m_scale[1] = kFx2WideScale;
    m_facing = ModelFxFacing(m_direction);
    QvMatrix m;
    qvMtxTranslateXYZ(&m, &kQvMtxIdentity, at.x, at.y, at.z);
    ModelFxRotate(&m, m_facing);
    // Travel goes after the rotation so it runs along the facing, and before the scale so the step
    // is not stretched.
    qvMtxTranslateXYZ(&m, &m, 0.0f, 0.0f, m_travel);
    qvMtxScale(&m, &m, m_scale[0], m_scale[1], m_scale[2]);
    m_effect->SetMatrix(&m);
    pass->LoadMatrix(m.m);
    // Kept for Finish, which measures the travelled distance with it.
    m_matrix = m;
    m_effect->Draw();
    pass->PopMatrix();
}

void TModelFx2::Finish() {
    if (m_effect != nullptr) m_effect->Execute();
    if (m_type == 2) {
        if (m_scale[2] < 0.0f) {
            m_scale[2] = 0.0f;
            Kill();
        }
        return;
    }
    // Only the types other than 2 get here, so a type 2 streak keeps a travel of 0.
    m_travel += kTravelStep;
    const QvVector4 ahead{0.0f, 0.0f, m_travel, 1.0f};
    QvVector4 point;
    // The kept matrix already holds the travel of the last Draw. With 50 drawn and the travel now
    // 100, the tested point lies 150 from the start.
    qvMtxTransformPoint(&point, &m_matrix, &ahead);
    const float dx = point.x - m_start.x, dy = point.y - m_start.y, dz = point.z - m_start.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > m_length) {
        m_start = m_savedOrigin;
        m_travel = 0.0f;
    }
}
