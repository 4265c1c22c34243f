// The standard-shader variants built at power-on: 372 keys (four 32-bit
// words each, least significant first), in build order.
#pragma once

#include <cstdint>

#include "graphics/lib/shader/qv_shader_key.h"

inline constexpr int32_t kStdShaderVariantCount = 372;

const QvShaderKey* StdShader_VariantTable();
