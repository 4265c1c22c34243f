// A small double-buffered GLX window with a current context, for tests that
// draw and read pixels back (from GL_BACK, before any swap).
#pragma once

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "framework/app/gl_driver_keep.h"
#include "tests/support/x_display.h"

// Opens an X display, picks a double-buffered RGB visual with a depth buffer, and leaves the
// calling thread with a current context whose draws and reads both go to the back buffer. The
// constructor reports trouble by returning early: m_skip is set when DISPLAY is missing or empty,
// m_error for the other failures it detects, and m_ok turns true only after the last step. Callers
// therefore test Skip() first and Ok() second. The handles start as null or zero, so the
// destructor can tell how far construction got and release just that much.
class GlxTestWindow {
public:
    GlxTestWindow(int width, int height) : m_width(width), m_height(height) {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            m_skip = "DISPLAY is not set: needs an X server with GLX";
            return;
        }
        // A loaded server can refuse a connection for a moment.
        m_display = OpenDisplayRetrying();
        if (m_display == nullptr) {
            m_error = std::string("cannot open display ") + display;
            return;
        }
        // GLX_RGBA and GLX_DOUBLEBUFFER are flags without a value, the sizes are minimum bit
        // counts, and None ends the list.
        int attributes[] = {
            GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE,
            8,        GLX_DEPTH_SIZE,   16,           None};
        XVisualInfo* visual = glXChooseVisual(m_display, DefaultScreen(m_display), attributes);
        if (visual == nullptr) {
            m_error = "no double-buffered RGB GLX visual";
            return;
        }
        const Window root = RootWindow(m_display, visual->screen);
        XSetWindowAttributes swa{};
        // The window needs a colormap made for its own visual; one inherited from a root with
        // another visual makes the server refuse the window with BadMatch.
        m_colormap = XCreateColormap(m_display, root, visual->visual, AllocNone);
        swa.colormap = m_colormap;
        m_window = XCreateWindow(m_display, root, 0, 0, width, height, 0, visual->depth,
                                 InputOutput, visual->visual, CWColormap, &swa);
        m_context = glXCreateContext(m_display, visual, nullptr, True);
        // Freed before the context is checked, so both ways out release it.
        XFree(visual);
        if (m_context == nullptr) {
            m_error = "glXCreateContext failed";
            return;
        }
        PlKeepGlDriverLoaded();
        XMapWindow(m_display, m_window);
        // Waits until the server has handled the create and map requests before the context is
        // bound to the window.
        XSync(m_display, False);
        if (!glXMakeCurrent(m_display, m_window, m_context)) {
            m_error = "glXMakeCurrent failed";
            return;
        }
        glViewport(0, 0, width, height);
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        m_ok = true;
    }

    ~GlxTestWindow() {
        if (m_display == nullptr) return;
        // Unbinding comes first because GLX puts off destroying a context that is still current.
        // The display closes last, since each call above it needs the connection.
        glXMakeCurrent(m_display, None, nullptr);
        if (m_context != nullptr) glXDestroyContext(m_display, m_context);
        if (m_window != 0) XDestroyWindow(m_display, m_window);
        if (m_colormap != 0) XFreeColormap(m_display, m_colormap);
        XCloseDisplay(m_display);
    }

    GlxTestWindow(const GlxTestWindow&) = delete;
    GlxTestWindow& operator=(const GlxTestWindow&) = delete;

    bool Ok() const { return m_ok; }
    // Non-empty when the test should skip rather than fail.
    const std::string& Skip() const { return m_skip; }
    const std::string& Error() const { return m_error; }
    Display* GetDisplay() const { return m_display; }
    // Keeps the window and context alive, so MakeCurrent() can bind them again.
    void Release() { glXMakeCurrent(m_display, None, nullptr); }
    void MakeCurrent() { glXMakeCurrent(m_display, m_window, m_context); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width, m_height;
    Display* m_display = nullptr;
    Colormap m_colormap = 0;
    Window m_window = 0;
    GLXContext m_context = nullptr;
    bool m_ok = false;
    std::string m_skip, m_error;
};

// Skips when there is no display, fails when there is one but no context.
#define REQUIRE_GLX_WINDOW(window)                      \
    do {                                                \
        if (!(window).Skip().empty()) {                 \
            GTEST_SKIP() << (window).Skip();            \
        }                                               \
        ASSERT_TRUE((window).Ok()) << (window).Error(); \
    } while (0)
