// Placeholder for the game data's link play mode and the cameras' view angle.
#include "game/flow/game_data_placeholder.h"

namespace {
int32_t g_mode[2] = {4, 4};
}

int32_t GameDataGetLinkPlayMode(int32_t slot) { return g_mode[slot == 0 ? 0 : 1]; }

void GameDataSetPlaceholderLinkPlayMode(int32_t slot, int32_t code) {
    g_mode[slot == 0 ? 0 : 1] = code;
}

float GameDataGetCameraFov() { return 32.9974365234375f; }
