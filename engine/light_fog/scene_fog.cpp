// Fog sets.
#include "engine/light_fog/scene_fog.h"

#include <GL/gl.h>

#include "engine/render_pass/render_pass_mgr.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

FogSet* g_fog = nullptr;

FogSet* At(int32_t n) { return g_fog != nullptr && n >= 0 && n < FOG_SET_COUNT ? &g_fog[n] : nullptr; }

// Truncates instead of rounding: 0.5 gives 127 and 1.0 gives 255. Values belong in 0 to 1, since
// the mask keeps the low eight bits and does not saturate: 1.5 gives 382, which leaves 126.
uint32_t Byte(float v) { return uint32_t(int32_t(v * 255.0f)) & 0xFFu; }

}  // namespace

int SceneFog_Create() {
    if (g_fog == nullptr) g_fog = new FogSet[FOG_SET_COUNT];
    // Runs on a repeated call too, so an existing table goes back to disabled black fog from 1 to
    // 1000 with alpha 1.
    for (int32_t n = 0; n < FOG_SET_COUNT; ++n) g_fog[n] = {0, {0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, 1000.0f};
    return 1;
}

int SceneFog_Destroy() {
    if (g_fog == nullptr) return 0;
    delete[] g_fog;
    g_fog = nullptr;
    return 1;
}

// Leaves the on flag and alpha alone; the values reach a pass only through SceneFog_ApplyToPass.
int SceneFog_Set(int32_t n, float r, float g, float b, float start, float end) {
    FogSet* f = At(n);
    if (f == nullptr) return 0;
    f->colour[0] = r;
    f->colour[1] = g;
    f->colour[2] = b;
    f->start = start;
    f->end = end;
    return 1;
}

int SceneFog_Enable(int32_t n) {
    FogSet* f = At(n);
    if (f == nullptr) return 0;
    f->on = 1;
    return 1;
}

int SceneFog_Disable(int32_t n) {
    FogSet* f = At(n);
    if (f == nullptr) return 0;
    f->on = 0;
    return 1;
}

int SceneFog_IsEnabled(int32_t n) {
    const FogSet* f = At(n);
    return f != nullptr && f->on != 0 ? 1 : 0;
}

const FogSet* SceneFog_Get(int32_t n) { return At(n); }

int SceneFog_ApplyToPass(int32_t pass, int32_t n) {
    const FogSet* f = At(n);
    HyDrawContext* context = RenderPassMgr_Get(pass);
    if (f == nullptr || context == nullptr) return 0;
    context->WritableAttr()->SetFlags(~uint32_t(HY_ATTR_FOG), f->on != 0 ? HY_ATTR_FOG : 0u);
    // Equal distances would make a fog range of no width, so the pass then keeps the range it
    // already had.
    if (f->start != f->end) {
        HyRenderAttr* attr = context->WritableAttr();
        attr->fogFar = f->end;
        attr->fogNear = f->start;
        attr->fogNearValue = 0.0f;
        attr->fogFarValue = 1.0f;
    }
    // Packed as alpha, red, green, blue from the top byte down: colour (1, 0.5, 0) with alpha 1
    // gives 0xFFFF7F00.
    context->WritableAttr()->fogColour = Byte(f->alpha) << 24 | Byte(f->colour[0]) << 16 |
                                         Byte(f->colour[1]) << 8 | Byte(f->colour[2]);
    // Sets the colour later clears will use and clears nothing itself. It is opaque black whatever
    // the fog colour is.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    return 1;
}
