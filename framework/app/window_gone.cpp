// The X error handler that takes the loss of the program's window as a close.
#include "framework/app/window_gone.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

// GLX's own error numbers, after the extension's error base.
constexpr int kGlxBadDrawable = 2;
constexpr int kGlxBadWindow = 12;

// The state of the single watch; a default-constructed value means no watch.
struct Watch {
    bool on = false;
    Display* display = nullptr;
    unsigned long window = 0;
    int glxErrorBase = -1;
    PlWindowGoneFn onGone = nullptr;
    void* user = nullptr;
    XErrorHandler previous = nullptr;
    bool seen = false;
};
Watch g_watch;

bool AboutTheWindow(Display* display, const XErrorEvent& e) {
    if (display != g_watch.display || e.resourceid != g_watch.window) return false;
    if (e.error_code == BadWindow || e.error_code == BadDrawable) return true;
    const int glx = g_watch.glxErrorBase;
    // With an error base of 150, codes 152 and 162 match; a base of -1 rules out the GLX test.
    return glx >= 0 &&
           (e.error_code == glx + kGlxBadDrawable || e.error_code == glx + kGlxBadWindow);
}

int HandleXError(Display* display, XErrorEvent* e) {
    if (e != nullptr && g_watch.on && AboutTheWindow(display, *e)) {
        g_watch.seen = true;
        // Runs inside Xlib's error handling, after seen is set, so the callback can already rely
        // on PlWindowGoneSeen.
        if (g_watch.onGone != nullptr) g_watch.onGone(g_watch.user);
        return 0;
    }
    return g_watch.previous != nullptr ? g_watch.previous(display, e) : 0;
}

}  // namespace

void PlWatchWindowGone(Display* display, unsigned long window, PlWindowGoneFn onGone, void* user) {
    int errorBase = -1, eventBase = 0;
    if (display == nullptr || !glXQueryExtension(display, &errorBase, &eventBase)) errorBase = -1;
    const bool was = g_watch.on;
    g_watch.display = display;
    g_watch.window = window;
    g_watch.glxErrorBase = errorBase;
    g_watch.onGone = onGone;
    g_watch.user = user;
    g_watch.seen = false;
    g_watch.on = true;
    // Only the first watch saves the old handler. Saving again would record HandleXError as its
    // own predecessor, and an unrelated error would then recurse without end.
    if (!was) g_watch.previous = XSetErrorHandler(HandleXError);
}

void PlUnwatchWindowGone() {
    if (!g_watch.on) return;
    XSetErrorHandler(g_watch.previous);
    // Resetting the whole state also clears seen, so PlWindowGoneSeen answers false afterwards.
    g_watch = Watch{};
}

bool PlWindowGoneSeen() { return g_watch.seen; }

bool PlCheckWatchedWindow() {
    if (!g_watch.on || g_watch.seen) return !g_watch.seen;
    XWindowAttributes attributes;
    // The call waits for the server's reply, so the error handler may run within it; seen is
    // therefore tested again after the call.
    return XGetWindowAttributes(g_watch.display, g_watch.window, &attributes) != 0 && !g_watch.seen;
}
