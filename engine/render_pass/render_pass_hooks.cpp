// The mesh-draw hooks that set the colour write mask after the standard mesh
// step, and the light environment of a pass.
#include <GL/gl.h>

#include "engine/render_pass/render_pass_mgr.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/light/light_task.h"
#include "game/stage/scene_fx/fog_ctrl.h"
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

void LightEnv_ApplyToPass(int32_t pass, int32_t set, float x, float y, float z) {
    TCtrlGenerate* setUp = g_CtrlGenerate;
    if (setUp == nullptr) return;
    if (setUp->light != nullptr) setUp->light->SetLightParam(pass, set, x, y, z);
    if (setUp->fog != nullptr) setUp->fog->ApplyToPass(pass, set);
}
