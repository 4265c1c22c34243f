// The standard-shader loader's process-wide state, shared by its units.
#pragma once

#include <cstdint>

#include "graphics/objects/shader/hy_std_shader.h"

// Gathers the loader's settings and buffers in one record. The texts, workBuffer, variantCache and
// dataBuffer are heap blocks to be freed; shaderSet is only borrowed.
struct HyStdShaderState {
    // The extra character holds the terminator.
    char sourceDir[kHyShaderPathChars + 1] = {};
    char cacheDir[kHyShaderPathChars + 1] = {};
    char baseName[kHyShaderPathChars + 1] = {};
    char vertexExt[kHyShaderPathChars + 1] = {};
    char fragmentExt[kHyShaderPathChars + 1] = {};
    int32_t precompiled = 0;
    int32_t compileEnabled = 0;
    void* deferred = nullptr;
    const int32_t* shaderSet = nullptr;
    char* vertex = nullptr;
    char* fragment = nullptr;
    char* workBuffer = nullptr;
    // Both lengths leave out the added terminator.
    int32_t vertexLength = 0;
    int32_t fragmentLength = 0;
    void* variantCache = nullptr;
    HyStdShaderData* dataBuffer = nullptr;
};

HyStdShaderState& HyStdShaderStateGet();
