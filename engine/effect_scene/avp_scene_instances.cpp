// The scene's effect instances.
#include "engine/effect_scene/avp_scene.h"

void CAvpDiamante::CreateInstances() {}

void CAvpDiamante::DeleteInstances() {}

int32_t CAvpDiamante::IsFinished() const { return 1; }
