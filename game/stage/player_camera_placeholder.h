// Stands in for the camera tasks' accessor until the camera task is built:
// player 1's game camera, none unless a test puts one in place.
#pragma once

class HyCamera;

// Player 1's game camera, or null.
HyCamera* GetPlayerCamera0();
void SetPlaceholderPlayerCamera0(HyCamera* camera);
