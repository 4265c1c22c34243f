/*
 * Draws a model with a colour strength that rises and falls, and touches nothing while it is
 * hidden. Show starts the phase, UpdatePulse turns it into m_Pulse, and DrawHighlight reads that
 * value, so the update should come before the draw in each frame.
 */
#include "game/bosses/tutorial/tutorial_model.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {
// The attribute flags the highlight switches: stage 1 with the leading
// values, the blend stage from the mode byte, stage 3 with the stage value.
constexpr uint32_t kHighlightStage1 = HY_ATTR_STAGE1_MODE2;
constexpr uint32_t kHighlightBlend = HY_ATTR_BLEND_STAGE;
constexpr uint32_t kHighlightStage3 = HY_ATTR_STAGE3;
}  // namespace

void CTutorialModel::Show() {
    SetVisible(1);
    m_Phase = 0.0f;
}

void CTutorialModel::UpdatePulse() {
    if (IsVisible() == 0) return;
    m_Phase += CFrameTimer::GetStep();
    // 65536 units make a full turn: phase 15 gives 32768, half a turn, and a pulse of -1; phase 30
    // is back at 1.
    m_Pulse = qvCos(QvAngle(m_Phase * (65536.0f / kPulsePeriod)));
}

void CTutorialModel::DrawHighlight() {
    if (IsVisible() == 0) return;
    HyDrawContext* context = RenderPassMgr_Get(RenderPassMgr_GetCurrentIndex());
    if (context == nullptr) {
        Draw();
        return;
    }
    HyRenderAttr* a = context->WritableAttr();
    a->SetFlags(0xFFFFFFFFu, kHighlightStage1);
    a->colour[0] = 0.0f;
    a->colour[1] = 0.0f;
    a->colour[2] = -1.0f;
    a = context->WritableAttr();
    // Read before the overwrite below, since the values are needed again after Draw.
    const uint8_t first = a->depthWriteOffOpaque;
    const uint8_t third = a->depthWriteOffTranslucent;
    a->depthWriteOffOpaque = 1;
    a->depthWriteOffThird = 1;
    a->depthWriteOffTranslucent = 0;
    a = context->WritableAttr();
    a->SetFlags(0xFFFFFFFFu, kHighlightStage3);
    // The pulse runs from -1 to 1, so this stays between -0.6 and 0.6.
    a->stageValue = kPulseGain * m_Pulse;
    a = context->WritableAttr();
    a->SetFlags(0xFFFFFFFFu, kHighlightBlend);
    a->blendMode = 1;
    Draw();
    a = context->WritableAttr();
    // An inverted mask with no bits to add clears just these flags.
    a->SetFlags(~(kHighlightBlend | kHighlightStage3), 0);
    a = context->WritableAttr();
    a->depthWriteOffOpaque = first != 0 ? 1 : 0;
    a->depthWriteOffThird = first != 0 ? 1 : 0;
    a->depthWriteOffTranslucent = third != 0 ? 1 : 0;
    a = context->WritableAttr();
    a->stageValue = 1.0f;
    a->colour[0] = 0.0f;
    a->colour[1] = 0.0f;
    a->colour[2] = 0.0f;
    a = context->WritableAttr();
    a->SetFlags(~kHighlightStage1, 0);
}
