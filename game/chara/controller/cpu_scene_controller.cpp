// Type 9's scene condition.
#include "game/chara/controller/cpu_scene_controller.h"

#include "game/fighter/zp/zp.h"
#include "game/stage/scene/scene_table.h"

// The condition is reported before the base step, so it rests on the state before this frame's
// input.
void CCpuSceneController::Update() {
    if (m_owner != nullptr && m_owner->FindNearGimmick(0) == nullptr) SceneCheckClear(4, 120.0f);
    CCpuController::Update();
}
