// The boss's small model tasks draw their model in the "Game" pass, lit by
// the boss's stage light set at the model, and again into each shadow pass
// the shadow manager enables for it.
#pragma once

#include <cstdint>

class CModelObj;

void BossUnitDrawModel(CModelObj* model, int32_t lightSet);
