// Placeholder for the shader start-up's flag tables until it lands.
#pragma once

#include <cstdint>

// The shader set of a flag table id (0, 1 or 2); null here for every id, so
// a bank's models register the current shader set.
const int32_t* ShaderFlagTbl_Get(int32_t id);
// The engine shader set: here the object layer's default set.
const int32_t* Shader_GetEngineSet();
