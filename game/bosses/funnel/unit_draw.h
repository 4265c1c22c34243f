// The boss's small model tasks draw their model in the "Game" pass and again
// into each shadow pass the shadow manager enables for it.
#pragma once

class CModelObj;

void BossUnitDrawModel(CModelObj* model);
