// The facing angles of the one-shot model effects: pitch and yaw that turn
// +z onto a direction, applied as Rz x Ry x Rx. A direction with x and y both
// 0 gives zero angles.
#pragma once

#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

QvAngleVector ModelFxFacing(const QvVector4& direction);
// m x Rz(0) x Ry(yaw) x Rx(pitch).
void ModelFxRotate(QvMatrix* m, const QvAngleVector& facing);
