// Standard-shader loading: the kept sources, shader paths and switches, the
// shader set every new model registers its variants for, the variant cache,
// and the builds of pending variants, as ARB program pairs from precompiled
// cache files or as GLSL programs from the kept sources.
//
// The Cg compiler "cgc" runs only through PlatformRunCommand with an
// argument vector; when it is absent (not found, or not run off the board)
// the variant is built as GLSL, as with compiling off.
#pragma once

#include <cstddef>
#include <cstdint>

struct QvShaderProfile;
struct QvObject;

// Paths are cut to this many characters.
constexpr size_t kHyShaderPathChars = 259;

int32_t HyStdShader_SetSources(const char* vertex, int32_t vertexLength, const char* fragment,
                               int32_t fragmentLength);
int32_t HyStdShader_Release();
// Null arguments keep the current value.
void HyStdShader_SetPaths(const char* sourceDir, const char* cacheDir, const char* baseName,
                          const char* vertexExt, const char* fragmentExt);
// The current paths (for messages and tests).
const char* HyStdShader_GetSourceDir();
const char* HyStdShader_GetCacheDir();
const char* HyStdShader_GetBaseName();

void HyStdShader_SetPrecompiled(int32_t on);
int32_t HyStdShader_GetPrecompiled();
void HyStdShader_SetCompileEnabled(int32_t on);
int32_t HyStdShader_GetCompileEnabled();
void HySetShaderBuildDeferred(void* word);
void* HyGetShaderBuildDeferred();
// A list of (render-mode word, option word) pairs ending with (-1, -1);
// null is refused with 0 and leaves the current set.
int32_t HySetShaderSet(const int32_t* pairs);
const int32_t* HyGetShaderSet();
// The 38 pairs every model registers by default.
const int32_t* HyDefaultShaderSet();

int32_t HyShaderGen_SetOptions(const QvShaderProfile* profile, int32_t capacity);

int32_t HyStdShader_LoadNext();
int32_t HyStdShader_LoadCached(int32_t force, int32_t all);
// Writes "%s/%s_%08x%08x%08x%08x%s" (the key's words, most significant
// first) into buffer (bufferBytes) and answers its length.
int32_t HyStdShader_CacheName(char* buffer, size_t bufferBytes, const uint32_t keyWords[4],
                              const char* directory, const char* baseName, const char* extension);
int32_t HyCompileShaderProgram();
// Registers a new model's variants for every pair of the shader set; the
// option word's bit 1 is dropped unless the model's flags have bit 0x10.
int32_t HyStdShader_RegisterModel(const QvObject* model);

int32_t HyStdShader_SetDataBuffer();
void HyStdShader_ReleaseDataBuffer();
// The record registered as "STD_SHADER_DATA_BUFF".
struct HyStdShaderData {
    char* workBuffer;
    char* vertex;
    char* fragment;
    int32_t vertexLength;
    int32_t fragmentLength;
};

void HyStdShader_SetLibrarySwitch(const void* on);
int32_t HyStdShader_Shutdown();
