// The spark.
#include "game/stage/model_fx/model_fx_hit.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/stage/bg_objects/bg_draw_bytes.h"
#include "game/stage/model_fx/model_fx_facing.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

constexpr int32_t kFxHitLightEnv = 3;
constexpr QvAngle kFxHitTilt = 0x1000;
// Height at which the spark keeps its own length: y = 40 gives a Z scale of 1, y = 80 gives 2.
constexpr float kFxHitHeightScale = 40.0f;

}  // namespace

TModelFxHit* TModelFxHit::Create(MlTask* parent, const TModelFxHitRecord& record, int32_t lifetime) {
    if (parent == nullptr) return nullptr;
    return new TModelFxHit(parent, record, lifetime);
}

// The object is borrowed and not deleted by this task, so it must outlive the spark. The last
// frame is one before the motion's end: an end of 30 stops at 29. Without an object it stays 0.
TModelFxHit::TModelFxHit(MlTask* parent, const TModelFxHitRecord& record, int32_t lifetime)
    : ApTask(parent),
      m_speed(record.speed),
      m_object(record.object),
      m_position{record.x, record.y, record.z, record.w},
      m_lifetime(float(lifetime)),
      m_fade(record.fade) {
    if (record.direction != nullptr) m_direction = *record.direction;
    if (m_object != nullptr) m_lastFrame = m_object->GetEndFrameOfMotion() - 1.0f;
}

void TModelFxHit::Main() {
    if (m_ended != 0 && m_fade == 0) return;
    // The first Main only finds out whether the object has a motion; frame, lifetime and fade
    // start moving with the second.
    if (m_state == 0) {
        m_hasMotion = m_object != nullptr && m_object->GetMotion() != nullptr ? 1 : 0;
        m_state = 1;
        return;
    }
    const float step = CFrameTimer::GetScaledStep();
    if (m_hasMotion != 0 && m_frame < m_lastFrame) {
        m_frame += step * m_speed;
        if (m_frame >= m_lastFrame) {
            // Clamped so that a large step cannot leave the frame past the end of the motion.
            m_frame = m_lastFrame;
            m_ended = 1;
        }
    }
    // A lifetime of 0 or less at creation sets no limit; then only the end of the motion can set
    // m_ended.
    if (m_lifetime > 0.0f) {
        m_lifetime -= step;
        if (m_lifetime <= 0.0f) {
            if (m_fade == 0) Kill();
            m_ended = 1;
        }
    }
    // Runs in the same Main that sets m_ended. Draw lowers alpha too, even before the end: after
    // 20 Draws the fade starts from about 0.98. Only Main tests for 0 and kills the task.
    if (m_fade != 0 && m_ended != 0) {
        m_alpha -= kFadePerMain;
        if (m_alpha <= 0.0f) Kill();
    }
}

void TModelFxHit::Draw() {
    if (m_object == nullptr) return;
    HyDrawContext* pass = RenderPassMgr_SetCurrent(kPass);
    if (pass == nullptr || pass->PushMatrix() == nullptr) {
        // The pass was already switched above, so this early exit has to put the game pass back as
        // well.
        RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
        return;
    }
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kFxHitLightEnv, 0.0f, 0.0f, 0.0f);
    m_facing = ModelFxFacing(m_direction);
    QvMatrix m;
    qvMtxTranslateXYZ(&m, &kQvMtxIdentity, m_position.x, m_position.y, m_position.z);
    ModelFxRotate(&m, m_facing);
    qvMtxRotateZYX(&m, &m, kFxHitTilt, 0, 0);
    qvMtxScale(&m, &m, 1.0f, 1.0f, m_position.y / kFxHitHeightScale);
    pass->LoadMatrix(m.m);
    // The frame is kept in the task and set just before drawing, so another user of the same
    // object cannot leave its frame in this draw.
    if (m_hasMotion != 0) m_object->SetFrame(m_frame);
    if (m_fade == 0) {
        BGDrawBytesClear(pass);
        m_object->Draw();
        BGDrawBytesEnd(pass);
    } else {
        HyRenderAttr* attr = pass->WritableAttr();
        attr->SetFlags(~0u, HY_ATTR_STAGE3);
        attr->stageValue = m_alpha;
        BGDrawBytesClear(pass);
        m_object->Draw();
        BGDrawBytesEnd(pass);
        attr = pass->WritableAttr();
        // Value and flag are reset so that later draws through this pass do not inherit the
        // spark's fade.
        attr->stageValue = 0.0f;
        attr->SetFlags(~HY_ATTR_STAGE3, 0);
        m_alpha -= kFadePerDraw;
    }
    pass->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
