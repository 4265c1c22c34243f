// Stands in for the object layer's draw contexts until they are built: no
// context holds packets, so the system start, clear and per-frame reset have
// nothing to do.
#include "graphics/objects/hy_draw_context_placeholder.h"

#include "graphics/lib/draw/qv_tex_state.h"

int HyProjUnit::Apply(int32_t slot) const {
    if (slot < 0 || slot > 1 || texture == 0) return 0;
    qvTexSetShadowMap(slot, texture, &matrix, params[0], params[1], params[2]);
    return 1;
}

int HyDrawContextSystemInit() { return 1; }

void HyDrawContextSystemClear() {}

void HyDrawContextResetAll() {}
