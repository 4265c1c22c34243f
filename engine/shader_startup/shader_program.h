// Named GLSL programs: a program object built from the shader files
// "shader+<name>.vert" and "shader+<name>.frag".
#pragma once

#include <cstdint>

// 1 when the driver offers the ARB shader-object entry points that programs
// are built with (the two below need them).
bool Shader_ProgramObjectsPresent();
// A shader object of the type compiled from length bytes of text; *compiled
// 1 when it compiled. The object is the caller's either way.
uint32_t Shader_CompileObject(uint32_t type, const char* text, int32_t length, int32_t* compiled);
// Attaches both compiled shaders to the program, deletes them (they go with
// the program) and links it: 1 when it linked.
int32_t Shader_LinkObjects(uint32_t program, uint32_t vertex, uint32_t fragment);

// Builds a GLSL program from "<name>.vert" and "<name>.frag". Answers the
// linked program object, or 0 when the files could not be read, a shader
// failed to compile or the program failed to link (the object is deleted);
// also 0 without GLSL program objects.
uint32_t Shader_LoadProgram(const char* name);

// Compiles both zero-terminated texts into shaders, attaches them to program
// and links it: 1 when both compiled and the program linked, else 0. The
// shader objects are deleted either way.
int32_t Shader_CompileProgram(uint32_t program, const char* vertex, const char* fragment);
