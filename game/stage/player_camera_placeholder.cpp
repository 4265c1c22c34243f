// Placeholder: player 1's game camera.
#include "game/stage/player_camera_placeholder.h"

namespace {

HyCamera* g_playerCamera0 = nullptr;

}  // namespace

HyCamera* GetPlayerCamera0() { return g_playerCamera0; }
void SetPlaceholderPlayerCamera0(HyCamera* camera) { g_playerCamera0 = camera; }
