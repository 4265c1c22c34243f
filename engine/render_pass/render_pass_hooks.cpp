// The mesh-draw hooks that set the colour write mask after the standard mesh
// step, and the light environment of a pass.
#include <GL/gl.h>

#include "engine/render_pass/render_pass_mgr.h"
#include "graphics/lib/material/qv_material_pass.h"

int32_t RenderPassMgr_MeshHookRGB(QvMeshDrawState* state) {
    const int32_t result = qvMaterialPassDefault(state);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    return result;
}

int32_t RenderPassMgr_MeshHookAlpha(QvMeshDrawState* state) {
    const int32_t result = qvMaterialPassDefault(state);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    return result;
}

int32_t RenderPassMgr_MeshHookAll(QvMeshDrawState* state) {
    const int32_t result = qvMaterialPassDefault(state);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return result;
}

namespace {

LightEnvApplier g_lightEnvApplier = nullptr;

}  // namespace

void LightEnv_SetApplier(LightEnvApplier applier) { g_lightEnvApplier = applier; }

void LightEnv_ApplyToPass(int32_t pass, int32_t set, float x, float y, float z) {
    if (g_lightEnvApplier != nullptr) g_lightEnvApplier(pass, set, x, y, z);
}
