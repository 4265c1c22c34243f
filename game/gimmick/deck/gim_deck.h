// The ship's rocking deck as the gimmicks on it see it: background matrix 1,
// its tilt, the slide test and the swing of an angle inside a shrinking
// amplitude.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"

// Background matrix 1, or the identity without a background control.
const QvMatrix* GimDeckMatrix();
// The deck's tilt about x (pitch) and about z (roll).
void GimDeckTilt(QvAngle* pitch, QvAngle* roll);
// How far a tilt by the angle outweighs the bias (a load's weight):
// 1 - (cos a - 0.99) x 100 - bias / 200, the cosine in single precision, the
// rest in double (negative while the deck is nearly level: no slide).
double GimDeckSlopeExcess(QvAngle angle, float bias);
// The angle moved by delta and kept inside +-amplitude; the direction turns
// back when a bound is reached or passed.
int32_t GimSwingAngle(int32_t angle, int32_t delta, int32_t* dir, int32_t amplitude);
