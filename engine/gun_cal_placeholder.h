// Stands in for the engine's gun-position mapping until the scene effects
// are built: a raw gun reading to screen pixels through the six-value gun
// calibration (top Y, left X, centre X, centre Y, right X, bottom Y).
#pragma once

#include <cstdint>

// The centre reading maps to the screen centre, the top (left) reading to 32
// pixels inside the top (left) edge, the bottom (right) reading 32 pixels
// inside the far edge, linearly in integers between. The point is stored in
// every case; 1 when it lies on the screen (CBackupMgr::GetScreenSize), else 0.
int GunCal_MapToScreen(int16_t* outX, int16_t* outY, uint16_t rawX, uint16_t rawY,
                       const uint16_t calibration[6]);
