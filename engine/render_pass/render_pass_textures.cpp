// Render surfaces of the passes.
#include "engine/render_pass/render_pass_internal.h"
#include "graphics/objects/texture/hy_texture.h"

// A surface that failed or has no unit is released here, so callers need only test for null. A
// size of zero or less also gives null.
HyTexSurface* RenderPassNewTexture(int32_t width, int32_t height, uint32_t kind) {
    if (width <= 0 || height <= 0) return nullptr;
    HyTexSurface* texture = new HyTexSurface(width, height, kind, nullptr);
    if (texture->IsFailed() || texture->GetUnit() == nullptr) {
        RenderPassReleaseTexture(&texture);
        return nullptr;
    }
    return texture;
}

// The caller's pointer is cleared first, so a repeated call finds null and does nothing.
void RenderPassReleaseTexture(HyTexSurface** texture) {
    HyTexSurface* t = *texture;
    *texture = nullptr;
    if (t == nullptr) return;
    if (t->GetManager() == nullptr) {
        delete t;  // never registered: nothing would delete it later
    } else {
        t->Release();
    }
}
