// A model object's frame: motion, cross-fade and material motion advance,
// and its draws in the current pass.
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/model_obj/model_obj.h"
#include "game/chara/model_obj/translucent_bracket.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"

// Without a current motion the object itself is neither advanced nor updated, yet the material
// motion below still runs on the same scaled step.
void CModelObj::Update() {
    if (m_object == nullptr) return;
    const float step = CFrameTimer::GetScaledStep();
    if (CurrentMotion() != nullptr) {
        if (m_blendTarget != nullptr) {
            // The current motion's frame stays frozen during the cross-fade.
            m_blendRatio += step * m_blendStep;
            // At a ratio of 1 the blend target becomes the current motion and starts from
            // m_blendFrame, the frame it was blended at, so playback goes on from the pose already
            // reached. With m_blendStep 0.1 and a step of 1, that takes about ten updates.
            if (m_blendRatio >= 1.0f) {
                m_object->ClearBlend();
                m_object->SetMotion(m_blendTarget);
                m_object->SetFrame(m_blendFrame);
                m_blendTarget = nullptr;
            } else {
                m_object->SetBlend(m_blendTarget, m_blendFrame, m_blendRatio);
            }
        } else {
            const float last = LastFrame();
            float frame = m_object->GetFrame() + step * m_speed;
            if (m_loop == 0) {
                if (frame > last) frame = last;
            } else if (frame > last) {
                // Subtracting keeps the overshoot: with a last frame of 30, frame 30.5 becomes
                // 0.5. Frame 30 itself is still shown, as the test is strict.
                frame -= last;
            }
            m_object->SetFrame(frame);
        }
        m_object->Update();
    }
    if (m_materialMotion != nullptr) {
        m_materialFrame += step * m_materialSpeed;
        const float end = m_materialMotion->GetEndFrame();
        // Here the end frame itself wraps: with an end of 20, frame 20 becomes 0.
        if (m_materialFrame >= end) m_materialFrame -= end;
    }
}

void CModelObj::DrawObject() {
    if (m_materialMotion != nullptr && m_modelCopy != nullptr)
        m_modelCopy->CalcMotion(m_materialMotion, m_materialFrame);
    HyDrawContext* context = RenderPassMgr_Get(RenderPassMgr_GetCurrentIndex());
    // A failed push leaves before the draw, so PopMatrix runs only after a push that succeeded.
    if (context == nullptr || context->PushMatrix() == nullptr) return;
    context->LoadMatrix(m_world.m);
    m_object->Draw();
    context->PopMatrix();
}

void CModelObj::Draw() {
    if (m_object == nullptr || m_visible == 0) return;
    DrawObject();
}

void CModelObj::DrawTranslucent(float opacity) {
    if (m_object == nullptr || m_visible == 0) return;
    // The bracket must outlive DrawObject; its destructor puts the attributes back on return.
    TranslucentBracket bracket(RenderPassMgr_Get(RenderPassMgr_GetCurrentIndex()), opacity,
                               TranslucentBracket::Restore::AsSwitch);
    DrawObject();
}
