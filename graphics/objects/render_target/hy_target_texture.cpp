/*
 * Reads a surface's GL name and size, accepting null, so callers test the returned name or flag
 * instead of the pointer. The size outputs are written even on failure.
 */
#include "graphics/objects/render_target/hy_target_texture.h"

#include "graphics/objects/texture/hy_tex_unit.h"
#include "graphics/objects/texture/hy_texture.h"

uint32_t HyTargetTextureName(const HyTexSurface* texture) {
    return texture != nullptr ? texture->GetGLName() : 0;
}

bool HyTargetTextureSize(const HyTexSurface* texture, int32_t* width, int32_t* height) {
    const HyTexUnit* unit = texture != nullptr ? texture->GetUnit() : nullptr;
    *width = unit != nullptr ? unit->GetWidth() : 0;
    *height = unit != nullptr ? unit->GetHeight() : 0;
    return unit != nullptr;
}
