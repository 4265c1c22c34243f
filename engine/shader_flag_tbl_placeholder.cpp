// Placeholder: the shader start-up's flag tables.
#include "engine/shader_flag_tbl_placeholder.h"

#include "graphics/objects/shader/hy_std_shader.h"

const int32_t* ShaderFlagTbl_Get(int32_t) { return nullptr; }

const int32_t* Shader_GetEngineSet() { return HyDefaultShaderSet(); }
