// Placeholder: the game flow's state queries.
#include "game/flow/game_state_placeholder.h"

namespace {

int32_t g_advtsStep = 9;

}  // namespace

int32_t TAdvtsCtrl::GetCurrentStep() { return g_advtsStep; }
void TAdvtsCtrl::SetPlaceholderStep(int32_t step) { g_advtsStep = step; }
