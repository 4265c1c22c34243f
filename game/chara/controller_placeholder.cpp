// Placeholder for the controllers.
#include "game/chara/controller_placeholder.h"

CController* CController::Create(int32_t, CZp*) { return nullptr; }
