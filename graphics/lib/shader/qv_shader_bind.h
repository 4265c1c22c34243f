// Selecting and binding standard-shader variants while drawing, and feeding
// their inputs: light counts and fall-off tables, sampler units, material
// texture levels, shadow colours, the dual-paraboloid matrix, the skinning
// palette and user uniforms. GLSL variants take uniforms by name; ARB
// program pairs take local parameters with fixed numbers. A variant that is
// not built is drawn with the plain variant; with none built the fixed
// pipeline draws. Main thread, GL context current.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/shader/qv_shader_cache.h"

struct QvMeshDrawState;

inline constexpr int32_t kQvUserUniforms = 256;
inline constexpr int32_t kQvPaletteMax = 16;

int32_t qvShaderBindMesh(QvMeshDrawState* state);
void qvShaderBindPlain();
void qvShaderBindTextured();
void qvShaderBindPrim(int32_t textured);
void qvShaderBindLitPrim(int32_t lit, int32_t textured, int32_t sphere);
int32_t qvShaderRegisterPrimVariant(int32_t textured);
int32_t qvShaderRegisterLitPrimVariant(int32_t lit, int32_t textured, int32_t sphere);
// count palette matrices, matrices[slots[i]]; count is cut to 16.
void qvShaderUploadPalette(const QvMatrix* matrices, const uint16_t* slots, int32_t count);
// Index outside 0..255 ignored.
void qvShaderSetUserUniform(int32_t index, const float values[4]);
// The values set for a user uniform; zeros outside 0..255.
void qvShaderGetUserUniform(int32_t index, float out[4]);
void qvShaderUploadUserUniforms();
void qvShaderSetAutoRegister(int32_t on);
void qvShaderDebugVariantColor(const QvMeshDrawState* state);

// The current variant (null: fixed pipeline) and key; the reset makes the
// next mesh look its variant up again.
const QvShaderVariant* qvShaderCurrentVariant();
QvShaderKey qvShaderCurrentKey();
void qvShaderResetCurrentKey();
