// The standard shader's sources: the shader directory and the loader that
// compiles "qvstdshader.vert" and "qvstdshader.frag" from it.
#pragma once

#include <cstdint>

// Sets the shader directory (at most 287 characters; the engine sets
// "../fs/shader/"): 1, or 0 with the old one kept.
int LckSetShaderDir(const char* path);
const char* LckGetShaderDir();

// Reads both sources whole from the shader directory and hands them to the
// graphics library's standard-shader build (pending variants, GL context
// current). 1, or -1 with every file closed and block freed: a source
// missing or unreadable, a path over 256 characters, or a failed GL object
// (its info log written to the standard error stream, the object deleted).
int32_t LckLoadStdShaderSource();
