// The post-effect control task.
#include "game/stage/scene_fx/scene_effect_ctrl.h"

#include "framework/core/frame_timer.h"

namespace {

// Compared with m_fadeTime, which grows by the scaled frame step and not by one per call.
constexpr float kDepthBlurFadeFrames = 50.0f;

// Post effect on or off; the monochrome fade (the word after the glare
// setting) stopped either way.
void SceneEffectSwitch(bool on) {
    if (on) {
        PostEffect_SetMode(8);
    } else {
        PostEffect_Off();
    }
    // The manager may be null, in which case there is no fade to stop.
    if (PostEffectManager* m = PostEffect_Get()) m->monoFade.active = 0;
}

}  // namespace

TSceneEffectCtrl::TSceneEffectCtrl(MlTask* parent) : ApTask(parent) {
    PostEffect_ClearAfterimage();
    PostEffect_Off();
    const PostEffectGauss blur = {10.0f, 0.76f};
    PostEffect_SetGauss(&blur);
}

// Goes through the same switch as Stop, so deleting the task in the middle of a blur also stops
// the monochrome fade.
TSceneEffectCtrl::~TSceneEffectCtrl() { SceneEffectSwitch(false); }

TSceneEffectCtrl* TSceneEffectCtrl::Create(MlTask* parent) { return new TSceneEffectCtrl(parent); }

void TSceneEffectCtrl::HandRecord() { PostEffect_SetFocusBlur(&m_record); }

void TSceneEffectCtrl::Main() {
    if (m_active == 0 || m_fading == 0) return;
    if (m_fadeTime > kDepthBlurFadeFrames) {
        SceneEffectSwitch(false);
        m_active = 0;
        m_fading = 0;
    }
    // Added per call without the frame step, starting from the rate SetFocus left: from 0.2, ten
    // calls reach 0.5.
    m_record.r += 0.03f;
    m_record.width = 10.0f;
    m_record.focus2 = 1.5f;
    HandRecord();
    m_fadeTime += CFrameTimer::GetScaledStep();
}

void TSceneEffectCtrl::Draw() { PostEffect_Execute(); }

// Can be called again during a fade: it clears the flag and the time, so Main stops widening the
// blur. The whole record is replaced, so a focus point or rate must be set after this call, not
// before.
void TSceneEffectCtrl::StartDepthBlur(TSceneEffectCtrl* task) {
    if (task == nullptr) return;
    task->m_active = 1;
    task->m_fading = 0;
    task->m_fadeTime = 0.0f;
    SceneEffectSwitch(true);
    task->m_record = {0.1f, 0.5f, 0.5f, 0.5f, 0.44f, 0.045f, 0.475f, 8.0f};
    task->HandRecord();
}

void TSceneEffectCtrl::SetFocusPoint(TSceneEffectCtrl* task, float x, float y) {
    if (task == nullptr) return;
    task->m_record.x = x;
    task->m_record.y = y;
    task->HandRecord();
}

void TSceneEffectCtrl::SetFocus(TSceneEffectCtrl* task, float t) {
    if (task == nullptr) return;
    task->m_record.r = 0.5f - 0.3f * t;
    task->HandRecord();
}

// The time restarts at zero, so each fade gets its full length. Main ignores the flag while the
// blur is inactive.
void TSceneEffectCtrl::BeginFadeOut(TSceneEffectCtrl* task) {
    if (task == nullptr) return;
    task->m_fading = 1;
    task->m_fadeTime = 0.0f;
    task->m_record.width = 0.1f;
}

// Clearing m_active is enough to halt a running fade, since Main tests both flags.
void TSceneEffectCtrl::Stop(TSceneEffectCtrl* task) {
    if (task == nullptr) return;
    task->m_active = 0;
    SceneEffectSwitch(false);
}
