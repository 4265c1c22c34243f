// The material pass: before each mesh a model draw sends, the hook (or the
// default pass) sets the GL state of the mesh's material — culling, lighting,
// fog, writes, colours, blending, tests, textures and the shader variant —
// through caches so that meshes sharing a material send its state once.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/draw/qv_material_records.h"

// A hook answers non-zero to have the mesh drawn.
using QvMaterialPassHook = int32_t (*)(QvMeshDrawState* state);

void qvMaterialPassSetHook(QvMaterialPassHook hook);
QvMaterialPassHook qvMaterialPassGetHook();
// The hook's answer, or the default pass's without a hook.
int32_t qvMaterialPass(QvMeshDrawState* state);
int32_t qvMaterialPassDefault(QvMeshDrawState* state);
// Forgets the cached flags, colour and blend records and the shader key.
void qvMaterialPassReset();

void qvMaterialApplyFlags(const QvMeshDrawState* state, uint32_t materialFlags);
void qvMaterialApplyColors(GLenum face, const QvMeshDrawState* state, const QvColourRecord* colour);
void qvMaterialApplyBlend(const QvMeshDrawState* state, const QvBlendRecord* blend);

// Overrides (mode 1 replaces, 2 adds, 3 multiplies; 0 none), each used only
// in draws with its draw flag. The blend override: 0 alpha blending, 1
// additive, 2 reverse-subtractive, other values keep the factors.
void qvMatSetDiffuseOverride(int32_t mode, float r, float g, float b);
void qvMatSetAmbientOverride(int32_t mode, float r, float g, float b);
void qvMatSetSpecularOverride(int32_t mode, float r, float g, float b);
void qvMatSetAlphaOverride(int32_t mode, float a);
void qvMatSetBlendOverride(int32_t mode);
