// Stands in for the play-time overlay.
#include "game/sprite/battle_hud_placeholder.h"

#include "game/flow/game_timer/game_timer.h"

TBattleHud::TBattleHud(MlTask* parent) : ApTask(parent), m_time(int32_t(GameTimerGetTotal() * 100.0f / 60.0f)) {}

TBattleHud* TBattleHud::Create(MlTask* parent) { return new TBattleHud(parent); }
