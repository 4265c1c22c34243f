// The scene-effect block and its hand-over to the standard shader.
#include "engine/scene_fx/scene_fx.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/screen/hy_screen.h"

namespace {

SceneFxBlock* g_block = nullptr;
// The direction mode 2 turns into eye space, and set 2's fourth value then.
constexpr QvVector4 kDirection = {0.0f, 0.0f, 1.0f, 100.0f};

// Set 2 := pass 4's view rotation applied to (P, 1), with 100.0.
void TurnDirection(SceneFxBlock* block) {
    HyCamera* camera = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
    // Without a camera, set 2 keeps its previous values and those are uploaded.
    if (camera == nullptr) return;
    QvMatrix view;
    camera->GetViewMatrix(&view);
    // The transform treats the input as a point, so a translation would be added to it. Clearing
    // it leaves the pure rotation a direction needs: a z translation of -50 would otherwise turn z
    // = 1 into -49.
    qvMtxResetTranslation(&view);
    const QvVector p = {kDirection.x, kDirection.y, kDirection.z};
    QvVector4 turned;
    qvMtxTransformPoint(&turned, &view, &p);
    block->set[2][0] = turned.x;
    block->set[2][1] = turned.y;
    block->set[2][2] = turned.z;
    block->set[2][3] = kDirection.w;
}

}  // namespace

void SceneFxBlock_Init(SceneFxBlock* block) {
    *block = SceneFxBlock{{0, 0, 0}, {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 4.0f}, {0.65f, 0.65f, 0.0f, 0.0f}}};
}

// A second call keeps the allocation but resets the modes and sets to their defaults, discarding
// what SceneFx_SetParam stored.
int SceneFx_Create() {
    if (g_block == nullptr) g_block = new SceneFxBlock;
    SceneFxBlock_Init(g_block);
    SceneFx_Apply();
    return 1;
}

int SceneFx_Destroy() {
    if (g_block == nullptr) return 0;
    delete g_block;
    g_block = nullptr;
    return 1;
}

// Only the block changes here. The shader receives the values at the next SceneFx_Apply.
int SceneFx_SetParam(int32_t n, float a, float b, float c, float d, int32_t mode) {
    if (g_block == nullptr || n < 0 || n >= SCENE_FX_SETS) return 0;
    float* set = g_block->set[n];
    set[0] = a, set[1] = b, set[2] = c, set[3] = d;
    g_block->mode[n] = mode;
    return 1;
}

// This is the live block, not a copy, and the pointer is dead after SceneFx_Destroy.
SceneFxBlock* SceneFx_Get(int32_t index) { return index == 0 ? g_block : nullptr; }

int SceneFx_Apply() {
    if (g_block == nullptr) return 0;
    // Set and uniform numbers differ: set 0 goes to uniform 1, set 1 to uniform 2 and set 2 to
    // uniform 0.
    qvShaderSetUserUniform(1, g_block->set[0]);
    qvShaderSetUserUniform(2, g_block->set[1]);
    // This must come before uniform 0 is uploaded, which carries the result. The turned direction
    // overwrites set 2 in the block itself, so values set by hand are lost while this mode is on
    // and a camera exists.
    if (g_block->mode[2] == 1) TurnDirection(g_block);
    qvShaderSetUserUniform(0, g_block->set[2]);
    const HyDrawContext* game = RenderPassMgr_Get(RENDER_PASS_GAME);
    const HyScreen* screen = game != nullptr ? game->GetScreen() : nullptr;
    // Without a screen, uniform 3 is not written and keeps its former value.
    if (screen != nullptr) {
        const float size[4] = {screen->GetWidth(), screen->GetHeight(), 0.0f, 0.0f};
        qvShaderSetUserUniform(3, size);
    }
    return 1;
}
