// Placeholder: the game flow's state queries.
#include "game/flow/game_state_placeholder.h"

namespace {

// Starts at the header's value for no sequence and changes only through SetPlaceholderState, so a
// test that sets it must put 22 back.
int32_t g_sequenceState = 22;
int32_t g_mainState = 26;

}  // namespace

int32_t TGameSequence::GetState() { return g_sequenceState; }
void TGameSequence::SetPlaceholderState(int32_t state) { g_sequenceState = state; }
int32_t TGameMain::GetState() { return g_mainState; }
void TGameMain::SetPlaceholderState(int32_t state) { g_mainState = state; }
