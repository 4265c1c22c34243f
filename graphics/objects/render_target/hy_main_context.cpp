/*
 * Tracks which pbuffer object is current in g_current and moves the thread between its context and
 * the main one. Each switch to another pbuffer passes through the main context first.
 */
#include "graphics/objects/render_target/hy_main_context.h"

#include <GL/glx.h>

#include "graphics/objects/render_target/hy_pbuffer_context.h"
#include "graphics/objects/system/hy_system.h"

namespace {

HyPbufferContext* g_current = nullptr;

}  // namespace

int HyRestoreMainContext() {
    Display* display = HyGetDisplay();
    GLXContext context = HyGetGLContext();
    if (display == nullptr || context == nullptr || HyGetDrawable() == 0) return 1;
    // The GLX query also catches contexts made current without g_current being set, as
    // HyRenderTargetBegin does.
    if (g_current != nullptr || glXGetCurrentContext() != context) {
        glXMakeCurrent(display, HyGetDrawable(), context);
    }
    g_current = nullptr;
    return 1;
}

int HyMakePbufferCurrent(HyPbufferContext* pbuffer) {
    if (pbuffer == nullptr) return 0;
    if (g_current == pbuffer) return 1;
    // This also clears g_current, so a failure below leaves the main context current and no
    // pbuffer recorded.
    HyRestoreMainContext();
    Display* display = HyGetDisplay();
    if (display == nullptr || pbuffer->GetPbuffer() == 0 || pbuffer->GetContext() == nullptr) return 0;
    if (!glXMakeCurrent(display, pbuffer->GetPbuffer(), pbuffer->GetContext())) return 0;
    g_current = pbuffer;
    return 1;
}

HyPbufferContext* HyGetCurrentPbuffer() { return g_current; }
