// Source texts of our standard shader (GLSL 1.10, no #version line: the
// library writes its definitions in front of them).
#pragma once

#include <string_view>

std::string_view StdShaderVertexText();
std::string_view StdShaderFragmentText();
