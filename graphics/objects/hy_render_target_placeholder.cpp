// Stands in for the render targets until they are built.
#include "graphics/objects/hy_render_target_placeholder.h"

#include <GL/glx.h>

#include "graphics/objects/system/hy_system.h"

void HyRestoreMainContext() {
    Display* display = HyGetDisplay();
    GLXContext context = HyGetGLContext();
    if (display == nullptr || context == nullptr || HyGetDrawable() == 0) return;
    if (glXGetCurrentContext() != context) glXMakeCurrent(display, HyGetDrawable(), context);
}
