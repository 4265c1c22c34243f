// Stands in for the set-up task's post-effect control until it is built.
#include "game/stage/scene_effect_ctrl_placeholder.h"

void TSceneEffectCtrl::Stop(TSceneEffectCtrl* task) {
    if (task == nullptr) return;
    task->active = 0;
    ++task->stopCount;
}
