// A world point to integer window pixels through a camera, for 2-D markers.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

class HyCamera;

// With the current screen mode's window W x H and M = (int)(0.75 W): 1 and
// x = 0.5 (W - M v.x / (t v.z)), y = 0.5 (H + M v.y / (t v.z)) truncated,
// v the point in view space and t = tan(view angle / 2). 0 with both outputs
// 0 for a null camera (or one without a view), a point on or behind the
// plane 0.01 in front of the camera, or a coordinate that is not a number or
// beyond the 32-bit range.
int ProjectToScreen(int32_t* outX, int32_t* outY, HyCamera* camera, const QvVector4* point);
