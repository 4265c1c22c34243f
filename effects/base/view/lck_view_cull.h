// The culling tests of effect instances, emitters and leaves: a sphere at a
// matrix's position against the current view, and the squared distance from
// the current camera's eye.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_maths_types.h"

// 1 when the sphere of that radius at m's translation lies wholly off the
// current view's screen; 0 without a current view.
int32_t LckIsOutsideView(const LckMatrix* m, float radius);
// From the current camera's eye to m's translation, squared; 0 without a
// camera.
float LckCameraDistanceSq(const LckMatrix* m);
