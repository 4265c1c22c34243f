// The world-space ray from a camera through a pixel of the screen, where
// every gun shot starts.
#pragma once

#include "graphics/lib/math/qv_vector.h"

class HyCamera;
class HyScreen;

namespace Camera {

// point = the pixel (sx, sy) on the camera's viewing plane in world
// coordinates; direction = the unit direction from the eye through it
// (w = 1). The vertical view angle spans a virtual height of 0.75 times the
// window width. The screen is the caller's and is not read. Answers 1.
int ScreenRay(QvVector4* point, QvVector4* direction, float sx, float sy, const HyScreen* screen,
              HyCamera* camera);

}  // namespace Camera
