// The fade's cover: two sprite players over the scenes of bank 162 items 13
// and 14 with the texture list of item 17 and its texture, item 23.
#pragma once

#include <cstdint>

class CSprPlayer;

constexpr int32_t FADE_COVER_PLAYERS = 2;

// Builds the scenes, texture list and players (once bank 162 is ready); false,
// with one message, when an item is missing: the fade then runs uncovered.
bool FadeCover_Build();
// Deletes the texture list and scenes; the players are unbound.
void FadeCover_Release();
bool FadeCover_IsBuilt();
// Both players: the animation from frame 0.
void FadeCover_Play(int32_t animation);
// Player i's frame has reached its animation's length; true for a cover
// that is not built (it has nothing left to show).
bool FadeCover_IsAtEnd(int32_t i);
// Player i advanced by the step, then evaluated at the new frame.
void FadeCover_Advance(int32_t i, float step);
// Both players drawn into the current draw context.
void FadeCover_Draw();
// Player i; null outside 0 and 1.
const CSprPlayer* FadeCover_GetPlayer(int32_t i);
