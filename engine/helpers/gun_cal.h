// The light gun's raw reading to a screen position through the operator's
// five-point calibration: the centre reading lands on the screen centre, the
// top (left) reading 32 pixels inside the top (left) edge, the bottom
// (right) reading 32 pixels inside the far edge, linearly between.
#pragma once

#include <cstdint>

// Six raw readings, in order: top y, left x, centre x, centre y, right x,
// bottom y.
constexpr int32_t GUN_CAL_VALUES = 6;

// Maps (rawX, rawY) into the backup manager's screen size in integer
// arithmetic (quotients truncated toward zero); a span below 1 in magnitude
// divides by -1 (top, left) or 1 (bottom, right). Both outputs are written
// as 16-bit values in any case; 1 when the point lies on the screen, tested
// before the narrowing (a wrapped value is off screen), else 0.
int GunCal_MapToScreen(int16_t* outX, int16_t* outY, uint16_t rawX, uint16_t rawY,
                       const uint16_t calibration[GUN_CAL_VALUES]);
