// Stands in for the set-up task's post-effect control until it is built.
#include "game/stage/scene_effect_ctrl_placeholder.h"

// Clears the switch alone: the fading flag, focus point and rate keep their values until
// StartDepthBlur resets them. The count rises on every call with a task, even when the blur is
// already off.
void TSceneEffectCtrl::Stop(TSceneEffectCtrl* task) {
    if (task == nullptr) return;
    task->active = 0;
    ++task->stopCount;
}

void TSceneEffectCtrl::StartDepthBlur(TSceneEffectCtrl* task) {
    if (task == nullptr) return;
    task->active = 1;
    task->fading = 0;
    task->focusX = task->focusY = 0.5f;
    task->rate = 0.5f;
}

void TSceneEffectCtrl::SetFocusPoint(TSceneEffectCtrl* task, float x, float y) {
    if (task == nullptr) return;
    task->focusX = x;
    task->focusY = y;
}

// t = 0 gives 0.5 and t = 1 gives 0.2; t is not clamped, so 2 would give -0.1.
void TSceneEffectCtrl::SetFocus(TSceneEffectCtrl* task, float t) {
    if (task != nullptr) task->rate = 0.5f - 0.3f * t;
}

// Raises the flag and leaves active at 1.
void TSceneEffectCtrl::BeginFadeOut(TSceneEffectCtrl* task) {
    if (task != nullptr) task->fading = 1;
}
