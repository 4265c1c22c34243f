// Placeholder for the game data's link play mode and the cameras' view
// angle until the game flow lands.
#pragma once

#include <cstdint>

// The link play-mode code 1..5 of the character slot: 4 until set.
int32_t GameDataGetLinkPlayMode(int32_t slot);
// Stand-in for the shared status (tests): the code slot 0 and the other
// slots answer.
void GameDataSetPlaceholderLinkPlayMode(int32_t slot, int32_t code);

// The cameras' view angle in degrees: 32.9974365234375.
float GameDataGetCameraFov();
