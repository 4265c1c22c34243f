// The four skinning kernels of qvSkinInstanceUpdate: one blend, specialised
// by what they write. All but qvSkinGeneral are unrolled for float data with
// 1 to 4 bones and fall back to one loop for other bone counts and types.
#pragma once

#include "graphics/lib/skin/qv_skin_blend.h"

// Output arrays, three floats per vertex (null when the output lacks one).
struct QvSkinOutput {
    float* position = nullptr;
    float* vectors[3] = {nullptr, nullptr, nullptr};  // normal, tangent, binormal
};

// Position; normal, tangent, binormal from columns 2, 0, 1 of the normal
// matrices (constant-frame sources).
void qvSkinConstFrame(const QvSkinSource* src, const QvSkinPalette* pal, const QvSkinOutput* out);
// Position and normal.
void qvSkinPosNormal(const QvSkinSource* src, const QvSkinPalette* pal, const QvSkinOutput* out);
// Position, normal, tangent and binormal.
void qvSkinFullFrame(const QvSkinSource* src, const QvSkinPalette* pal, const QvSkinOutput* out);
// Position and every output vector; a missing source vector reads as
// (0, 0, 1), (1, 0, 0) or (0, 1, 0).
void qvSkinGeneral(const QvSkinSource* src, const QvSkinPalette* pal, const QvSkinOutput* out);

// The kernel for a source and output, as qvSkinInstanceUpdate picks it.
using QvSkinKernel = void (*)(const QvSkinSource*, const QvSkinPalette*, const QvSkinOutput*);
QvSkinKernel qvSkinPickKernel(const QvSkinSource* src, const QvSkinOutput* out);
