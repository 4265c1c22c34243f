// A stage effect at a fixed matrix.
#include "game/gimmick/factory_arm/gim_scene_fx.h"

#include "engine/effect_scene/scene_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/stage/bg_objects/bg_obj.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

// Plays one bound effect as a task of its own. The constructor binds and starts it, Main passes on
// the matrix and advances it by the scaled step, and Finish kills the task once the effect reports
// its end. Where binding gave no effect, Draw and Finish return early and the task does not end
// itself.
TGimSceneFx::TGimSceneFx(MlTask* parent, int32_t item, int32_t bank, const QvMatrix& matrix)
    : ApTask(parent), m_FxMatrix(matrix), m_item(item), m_bank(bank) {
    m_FxInst = BGObjBindEffect(bank, item);
    if (m_FxInst != nullptr) m_FxInst->StartEmitter(-1, 1);
}

TGimSceneFx::~TGimSceneFx() { delete m_FxInst; }

void TGimSceneFx::Main() {
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (m_FxInst == nullptr) return;
    m_FxInst->SetMatrix(&m_FxMatrix);
    m_FxInst->Advance(CFrameTimer::GetScaledStep());
}

void TGimSceneFx::Draw() {
    HyDrawContext* pass = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (m_FxInst == nullptr || pass == nullptr || pass->PushMatrix() == nullptr) return;
    // The effect already received m_FxMatrix in Main, so the pass holds the identity to keep that
    // placement from being applied twice.
    pass->LoadMatrix(kQvMtxIdentity.m);
    m_FxInst->Draw();
    pass->PopMatrix();
}

void TGimSceneFx::Finish() {
    if (m_FxInst == nullptr) return;
    if (m_FxInst->IsFinished() != 0) Kill();
    m_FxInst->Execute();
}
