// Angle-unit conversion shared by the quaternion code.
#pragma once

#include <cmath>
#include <cstdint>

#include "graphics/lib/math/qv_angle.h"

// Angle units (already scaled) truncated toward zero; NaN gives 0 and values
// beyond the 32-bit range saturate.
inline QvAngle qvQuatAngleUnits(double units) {
    if (std::isnan(units)) return 0;
    if (units >= 2147483647.0) return INT32_MAX;
    if (units <= -2147483648.0) return INT32_MIN;
    return QvAngle(units);
}
