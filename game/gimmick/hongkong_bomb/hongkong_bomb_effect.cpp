// An effect of the time bomb.
#include "game/gimmick/hongkong_bomb/hongkong_bomb_effect.h"

#include "engine/effect_scene/scene_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/stage/bg_objects/bg_obj.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

// Plays one numbered effect at a fixed matrix: the constructor binds and starts it, Main advances
// it by the scaled frame step, Draw shows it, and Finish kills the task once the effect has ended.
THongkongBombEffect::THongkongBombEffect(MlTask* parent, int32_t number, const QvMatrix& place)
    : ApTask(parent), m_place(place), m_number(number) {
    m_effect = BGObjBindEffect(kEffectBank, number);
    if (m_effect != nullptr) m_effect->StartEmitter(-1, 1);
}

THongkongBombEffect::~THongkongBombEffect() { delete m_effect; }

void THongkongBombEffect::Main() {
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (m_effect == nullptr) return;
    m_effect->SetMatrix(&m_place);
    m_effect->Advance(CFrameTimer::GetScaledStep());
}

void THongkongBombEffect::Draw() {
    HyDrawContext* pass = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (m_effect == nullptr || pass == nullptr || pass->PushMatrix() == nullptr) return;
    // The placement reaches the effect through SetMatrix in Main, so the pass gets a plain
    // identity.
    pass->LoadMatrix(kQvMtxIdentity.m);
    m_effect->Draw();
    pass->PopMatrix();
}

void THongkongBombEffect::Finish() {
    if (m_effect == nullptr) return;
    // m_effect is used again right after Kill, so Kill must not delete this task on the spot.
    if (m_effect->IsFinished() != 0) Kill();
    m_effect->Execute();
}
