// Standard-shader binding for simple primitives.
#pragma once

#include <cstdint>

// Binds the simple-primitive variant (textured or not).
void qvShaderBindPrim(int32_t textured);
