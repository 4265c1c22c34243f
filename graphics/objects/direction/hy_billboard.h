// Billboards: a model-view matrix turned about its own position so that one
// of its axes lines up with the direction from the eye (the origin of view
// space) to the object.
#pragma once

#include "graphics/lib/math/qv_matrix.h"

// Cylindrical, about the vertical axis: the X axis turned square to the
// horizontal line of sight.
void HyBillboardY(QvMatrix* out, const QvMatrix* in);
// About the horizontal X axis: the Y axis turned square to the line of sight
// in the y-z plane.
void HyBillboardX(QvMatrix* out, const QvMatrix* in);
// Spherical: the -Z axis turned along the line of sight.
void HyBillboardFree(QvMatrix* out, const QvMatrix* in);
// Not implemented: reports error 119 (level 3) and leaves out untouched.
void HyBillboardZ(QvMatrix* out, const QvMatrix* in);
