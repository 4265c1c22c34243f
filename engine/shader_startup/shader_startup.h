// Start-up and shut-down of the shader system: the object layer's standard
// shader settings, its sources and their shared copy for the effect
// runtime, the generator settings, the first build and the user uniforms.
#pragma once

#include <cstdint>

// Shader_InitSystem, then the effect runtime's render-state list.
void Shader_Init();
void Shader_InitSystem();
// Reads "qvstdshader.vert" and "qvstdshader.frag" from "shader+" and hands
// them to the object layer; 0.
int32_t StdShader_LoadSources();
// Registers its own copy of both sources and a work buffer as
// "STD_SHADER_DATA_BUFF" with the effect runtime (replacing the copy of an
// earlier call); 1.
int32_t StdShader_LoadDataBuffer();
// Releases the standard shader's programs and sources, shuts the generator
// down and sets the deferred-build word back to null.
void Shader_Shutdown();
