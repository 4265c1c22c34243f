/*
 * Creates and destroys GLX pbuffers together with a context that shares objects with the main one.
 * HyCreatePbuffer and HyDestroyPbuffer work on bare handles, and HyPbufferContext wraps a pair of
 * them for its lifetime. Creation either yields both handles or releases whatever it made and
 * leaves both at zero. Both ways of destroying return to the main context first if the doomed one
 * is current.
 */
#include "graphics/objects/render_target/hy_pbuffer_context.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include "framework/core/debug.h"
#include "graphics/objects/render_target/hy_main_context.h"
#include "graphics/objects/system/hy_system.h"

bool HyCreatePbuffer(int32_t width, int32_t height, int32_t depthBits, unsigned long* pbuffer,
                     GLXContext* context) {
    *pbuffer = 0;
    *context = nullptr;
    Display* display = HyGetDisplay();
    if (display == nullptr || width <= 0 || height <= 0) return false;
    // Double-buffered: a single-buffered configuration with 8-bit alpha
    // raises BadMatch on Mesa.
    const int configAttributes[] = {GLX_DOUBLEBUFFER, True,
                                    GLX_DEPTH_SIZE, depthBits,
                                    GLX_RED_SIZE, 8,
                                    GLX_GREEN_SIZE, 8,
                                    GLX_BLUE_SIZE, 8,
                                    GLX_ALPHA_SIZE, 8,
                                    GLX_STENCIL_SIZE, 8,
                                    GLX_RENDER_TYPE, GLX_RGBA_BIT,
                                    GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT | GLX_PBUFFER_BIT,
                                    None};
    int count = 0;
    // The sizes are minimums and GLX sorts the matches by preference, so the first configuration
    // is taken.
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), configAttributes, &count);
    if (configs == nullptr || count < 1) {
        if (configs != nullptr) XFree(configs);
        return false;
    }
    const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, width, GLX_PBUFFER_HEIGHT, height,
                                     GLX_LARGEST_PBUFFER, False, None};
    GLXPbuffer made = glXCreatePbuffer(display, configs[0], pbufferAttributes);
    // Pbuffer and context come from the same configuration, since GLX requires them to be
    // compatible when made current together.
    XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[0]);
    GLXContext madeContext = nullptr;
    if (made != 0 && visual != nullptr) {
        // Passing the main context as the share list makes textures created in either context
        // usable in both.
        madeContext = glXCreateContext(display, visual, HyGetGLContext(), True);
    }
    if (visual != nullptr) XFree(visual);
    XFree(configs);
    // Either half may have failed alone, so the one that succeeded is destroyed here.
    if (made == 0 || madeContext == nullptr) {
        if (madeContext != nullptr) glXDestroyContext(display, madeContext);
        if (made != 0) glXDestroyPbuffer(display, made);
        return false;
    }
    *pbuffer = made;
    *context = madeContext;
    return true;
}

void HyDestroyPbuffer(unsigned long pbuffer, GLXContext context) {
    Display* display = HyGetDisplay();
    if (display == nullptr) return;
    if (context != nullptr) {
        // GLX puts off destroying a context while it is current, so the main context takes over
        // first.
        if (glXGetCurrentContext() == context) HyRestoreMainContext();
        glXDestroyContext(display, context);
    }
    if (pbuffer != 0) glXDestroyPbuffer(display, pbuffer);
}

HyPbufferContext::HyPbufferContext(int32_t width, int32_t height) : m_width(width), m_height(height) {
    // The result is not checked: on failure both handles are zero, which HyMakePbufferCurrent
    // reports as 0 and the destructor skips.
    HyCreatePbuffer(width, height, 16, &m_pbuffer, &m_context);
}

HyPbufferContext::~HyPbufferContext() {
    // Must come before the destruction, as it also clears the global pointer to this object, which
    // would otherwise dangle.
    if (HyGetCurrentPbuffer() == this) HyRestoreMainContext();
    Display* display = HyGetDisplay();
    if (display != nullptr && m_context != nullptr) glXDestroyContext(display, m_context);
    PlPrintf("Release Context\n");
    if (display != nullptr && m_pbuffer != 0) glXDestroyPbuffer(display, m_pbuffer);
    m_context = nullptr;
    m_pbuffer = 0;
}
