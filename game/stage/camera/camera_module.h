// The camera module's shared values that the handle's default points use.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

namespace CameraModuleValues {

QvVector4* LastTarget(int32_t slot);
const QvVector4* EyeOffset();
const QvVector4* TargetOffset();

}  // namespace CameraModuleValues
