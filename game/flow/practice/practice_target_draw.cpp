// The practice target's marker: the current shooting lesson's target drawn
// with a highlight that pulses once every 30 frames.
#include "engine/render_pass/render_pass_mgr.h"
#include "game/flow/practice/practice_target.h"
#include "game/gimmick/base/gim_base.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

constexpr float kPulse = 2184.5334f;  // angle units per frame: one period in 30 frames
constexpr uint8_t kHighlightShading = 1;
constexpr uint8_t kPlainShading = 3;

}  // namespace

float TPracticeTarget::MarkerAlpha(float lessonTimer) {
    // The product is cut to 32 bits and then wraps to 16, where 65536 units make a full turn, so
    // the pulse repeats. At timer 15 it is about 32768, which wraps to -32768, half a turn, and
    // the result is -1; at 30 it is back near 1.
    return qvCos(QvAngle(int16_t(int32_t(lessonTimer * kPulse))));
}

void TPracticeTarget::DrawMarker(int32_t k) {
    HyDrawContext* pass = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    // Since k must equal m_current, a pass over all the markers draws at most one, and none while
    // m_current is still -1.
    if (pass == nullptr || k != m_current || m_instruction == nullptr || m_markers[k] == nullptr) return;
    const CGimBase* gimmick = MarkerGimmick(k);
    // A target that is gone or has no hit points left loses its marker even if the lesson is still
    // running.
    if (gimmick == nullptr || gimmick->GetHp() <= 0) return;
    const PracticeMarker& marker = PracticeMarkerOf(k);
    QvMatrix m;
    qvMtxTranslateXYZ(&m, &kQvMtxIdentity, marker.position[0], marker.position[1], marker.position[2]);
    qvMtxScale(&m, &m, marker.scale[0], marker.scale[1], marker.scale[2]);
    pass->LoadMatrix(m.m);

    HyRenderAttr* attr = pass->WritableAttr();
    const uint8_t oldFirst = attr->depthWriteOffOpaque;
    const uint8_t oldThird = attr->depthWriteOffTranslucent;
    attr->SetFlags(~0u, HY_ATTR_STAGE1_MODE2);
    attr->colour[0] = 0.0f;
    attr->colour[1] = 0.0f;
    attr->colour[2] = -1.0f;
    attr->depthWriteOffOpaque = 1;
    attr->depthWriteOffThird = 1;
    attr->depthWriteOffTranslucent = 0;
    attr->SetFlags(~0u, HY_ATTR_STAGE3);
    attr->stageValue = MarkerAlpha(m_lessonTimer);
    attr->SetFlags(~0u, HY_ATTR_BLEND_STAGE);
    attr->blendMode = kHighlightShading;
    m_markers[k]->Draw();

    attr = pass->WritableAttr();
    // Blend mode, stage value and colour go back to fixed values, not to those found on entry, so
    // a caller can't expect its own settings of them to survive this draw.
    attr->blendMode = kPlainShading;
    attr->SetFlags(~(HY_ATTR_BLEND_STAGE | HY_ATTR_STAGE3), 0);
    attr->depthWriteOffOpaque = oldFirst != 0 ? 1 : 0;
    attr->depthWriteOffThird = oldFirst != 0 ? 1 : 0;
    attr->depthWriteOffTranslucent = oldThird != 0 ? 1 : 0;
    attr->stageValue = 1.0f;
    attr->colour[0] = 0.0f;
    attr->colour[1] = 0.0f;
    attr->colour[2] = 0.0f;
    attr->SetFlags(~HY_ATTR_STAGE1_MODE2, 0);
}

void TPracticeTarget::Draw() {
    for (int32_t k = 0; k < PRACTICE_MARKERS; ++k) DrawMarker(k);
}
