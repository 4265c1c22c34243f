// The game-play set-up task as the game main and the stage start reach it.
#include "game/flow/game_main/set_up_access.h"

#include <algorithm>

#include "game/flow/ctrl_generate_placeholder.h"

MlTask* SetUpCreate(MlTask*) { return nullptr; }

MlTask* SetUpTask() { return nullptr; }

void SetUpGetStartRecords(int32_t out[15]) { std::fill(out, out + 15, 0); }
