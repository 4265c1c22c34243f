// Named GLSL programs: a program object built from the shader files
// "shader+<name>.vert" and "shader+<name>.frag".
#pragma once

#include <cstdint>

// Builds a GLSL program from "<name>.vert" and "<name>.frag". Answers the
// linked program object, or 0 when the files could not be read, a shader
// failed to compile or the program failed to link (the object is deleted);
// also 0 without GLSL program objects.
uint32_t Shader_LoadProgram(const char* name);

// Compiles both zero-terminated texts into shaders, attaches them to program
// and links it: 1 when both compiled and the program linked, else 0. The
// shader objects are deleted either way.
int32_t Shader_CompileProgram(uint32_t program, const char* vertex, const char* fragment);
