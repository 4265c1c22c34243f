// Shader source files read whole through the file server's "shader+" assign.
#pragma once

#include <cstdint>

struct ShaderFileText {
    char* text = nullptr;  // framework heap, zero-terminated; null when out of memory
    int32_t size = 0;      // 0 when the file is missing (the file layer reports it)
};

ShaderFileText ShaderFile_Read(const char* name);
void ShaderFile_Free(ShaderFileText* file);
