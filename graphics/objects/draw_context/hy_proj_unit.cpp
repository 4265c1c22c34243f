/*
 * Hands a projected texture to one of two library slots, picked by the caller.
 */
#include "graphics/objects/draw_context/hy_proj_unit.h"

#include "graphics/lib/draw/qv_tex_state.h"

int HyProjUnit::Apply(int32_t slot) const {
    if (slot < 0 || slot > 1 || texture == 0) return 0;
    qvTexSetShadowMap(slot, texture, &matrix, params[0], params[1], params[2]);
    return 1;
}
