// A draw context's render target and its own pbuffer (mode 0).
#include <GL/glx.h>

#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_target/hy_pbuffer_context.h"
#include "graphics/objects/render_target/hy_render_target.h"
#include "graphics/objects/render_target/hy_target_texture.h"
#include "graphics/objects/screen/hy_screen.h"

// Switches a draw context between render targets and owns the pbuffer that mode 0 draws into.
// SetTarget keeps the current target when colour and mode are unchanged; otherwise it releases the
// old mode 0 target, records the new one and, for mode 0 with a colour texture, has
// CreateOwnPbuffer build the surface from the recorded fields. DropTarget clears those fields
// along with the handles, so a second call finds nothing to destroy.
void HyDrawContext::DropTarget() {
    if (m_pbuffer != 0 || m_pbufferContext != nullptr) {
        HyDestroyPbuffer(m_pbuffer, static_cast<GLXContext>(m_pbufferContext));
    }
    m_pbuffer = 0;
    m_pbufferContext = nullptr;
    m_targetColour = nullptr;
    m_targetDepth = nullptr;
    m_targetMode = 0;
}

// The pbuffer takes the screen's size, or the colour texture's without a
// screen; the textures are allocated for copying into.
int HyDrawContext::CreateOwnPbuffer() {
    int32_t width = 0, height = 0;
    if (m_screen != nullptr) {
        width = int32_t(m_screen->GetWidth());
        height = int32_t(m_screen->GetHeight());
    } else {
        HyTargetTextureSize(m_targetColour, &width, &height);
    }
    if (m_targetDepth != nullptr) HyAllocDepthTexture(m_targetDepth);
    GLXContext context = nullptr;
    if (!HyCreatePbuffer(width, height, 24, &m_pbuffer, &context)) return 0;
    m_pbufferContext = context;
    int32_t w = 0, h = 0;
    // The colour texture follows the depth texture's size when there is one, so that the two match
    // even if the screen has another size.
    if (m_targetDepth != nullptr) {
        HyTargetTextureSize(m_targetDepth, &w, &h);
    } else {
        HyTargetTextureSize(m_targetColour, &w, &h);
    }
    HyAllocColourTexture(m_targetColour, w, h);
    return 1;
}

int HyDrawContext::SetTarget(HyTexSurface* colour, HyTexSurface* depth, int32_t mode) {
    if (colour == m_targetColour && mode == m_targetMode) {
        m_targetDepth = depth;
        return 1;
    }
    // Has to come before the assignments below, because DropTarget clears the same fields.
    if (m_targetMode == 0) DropTarget();
    m_targetColour = colour;
    m_targetDepth = depth;
    m_targetMode = mode;
    if (mode == 0 && colour != nullptr) CreateOwnPbuffer();
    return 1;
}
