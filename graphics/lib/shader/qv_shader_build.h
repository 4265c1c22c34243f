// GLSL building of pending standard-shader variants. The source buffer holds
// the vertex prelude, the vertex text, a zero byte, the fragment prelude, the
// fragment text and a zero byte; each variant's definitions are written over
// the preludes in place.
#pragma once

#include <cstddef>
#include <cstdint>

size_t qvShaderSourceBufferSize(size_t vertexLength, size_t fragmentLength);

// Lays the texts out in buffer (qvShaderSourceBufferSize bytes) and keeps it
// as the registered sources until qvShaderClearSources.
void qvShaderSetSources(char* buffer, const char* vertex, const char* fragment,
                        size_t vertexLength, size_t fragmentLength);
void qvShaderClearSources();
int32_t qvShaderHasSources();

// Builds every pending variant (qvShaderBuildOne: the first only) as a GLSL
// program, from the registered sources or else the arguments laid out in
// buffer. A variant that fails is served by the nearest simpler built
// variant (fewer shadow maps, then no per-fragment lights); with none it is
// marked failed and the build goes on. Always answers 0. GL context current.
int32_t qvShaderBuildPending(char* buffer, const char* vertex, size_t vertexLength,
                             const char* fragment, size_t fragmentLength);
int32_t qvShaderBuildOne(char* buffer, const char* vertex, size_t vertexLength,
                         const char* fragment, size_t fragmentLength);

void qvShaderBindAttributes(uint32_t program);

const char* qvShaderCurrentVertexText();
const char* qvShaderCurrentFragmentText();
uint32_t qvShaderFailedVertex();
uint32_t qvShaderFailedFragment();
uint32_t qvShaderFailedProgram();
