// Turns a leaf matrix toward the camera: the shortest turn of +Z onto a
// direction, and the camera-aligned axes (forward to the eye, the camera's
// up). The camera modules and the camera placement share them.
#pragma once

#include "effects/base/maths/lck_maths_types.h"

class LckCamera;

// The shortest rotation of +Z onto the unit vector d (a half turn about Y
// when d points almost exactly along -Z).
void LckModZTurn(LckMatrix* turn, const LckVec3& d);
// matrix x the shortest rotation of +Z onto the unit vector d (a half turn
// about Y when d points almost exactly along -Z).
void LckModTurnZOnto(LckMatrix* matrix, const LckVec3& d);
// The rotation axes of matrix rebuilt: forward the unit direction from
// position to the eye, up the camera's, right their cross product.
void LckModAlignWithCamera(LckMatrix* matrix, LckCamera* camera, const LckVec3& position,
                           const LckVec3& eye);
