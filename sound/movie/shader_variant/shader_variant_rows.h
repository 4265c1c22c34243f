// The set's rows as its own operations change them.
#pragma once

#include <cstdint>

#include "sound/movie/shader_variant/shader_variant.h"

// The row when it is defined, else null (also outside 0 to 9).
ShaderVariantRow* ShaderVariantDefinedRow(int32_t row);
