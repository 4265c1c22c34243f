// The application's X11 side: window, GLX context, video mode, cursor and
// the event drain.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/xf86vmode.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "framework/app/application.h"
#include "framework/app/gl_driver_keep.h"
#include "framework/app/video_mode.h"
#include "framework/app/window_exposed.h"
#include "framework/app/window_gone.h"
#include "framework/core/debug.h"
#include "framework/input/keyboard_server.h"
#include "framework/input/mouse_server.h"

// The X resources of one OpenWindow and the server settings that CloseWindow puts back. The
// defaults mean "not acquired" or "not changed", so CloseWindow can undo a half-finished open by
// testing the fields.
struct PlAppWindowState {
    Atom protocols = None;     // WM_PROTOCOLS
    Atom deleteWindow = None;  // WM_DELETE_WINDOW
    XVisualInfo* visual = nullptr;
    Colormap colormap = 0;
    int screen = 0;
    bool modeSwitched = false;
    XF86VidModeModeInfo originalMode = {};
    int originalViewX = 0;
    int originalViewY = 0;
    bool pointerGrabbed = false;
    bool autoRepeatKnown = false;
    int autoRepeatMode = AutoRepeatModeOn;
};

namespace {

// Attempts of the pointer grab, 100 us apart: the grab succeeds once the
// window is viewable; a window that never becomes so is not waited for.
constexpr int kGrabAttempts = 5000;

// X errors of the requests made between ErrorTrap's construction and
// destruction are counted instead of ending the process.
int g_xErrors = 0;
int CountXError(Display*, XErrorEvent*) {
    ++g_xErrors;
    return 0;
}

// Xlib's error handler and the counter are process-wide, so traps must not be nested: an inner one
// would reset the outer one's count.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : m_display(display) {
        // X errors arrive asynchronously. Syncing before the handler is swapped sends errors of
        // earlier requests to the old handler instead of this count.
        XSync(m_display, False);
        g_xErrors = 0;
        m_old = XSetErrorHandler(CountXError);
    }
    ~ErrorTrap() {
        // Syncs while the counting handler is still in place, so late errors of the trapped
        // requests do not reach the old one.
        XSync(m_display, False);
        XSetErrorHandler(m_old);
    }
    // Errors so far (syncs first).
    int Errors() {
        XSync(m_display, False);
        return g_xErrors;
    }

private:
    Display* m_display;
    XErrorHandler m_old;
};

// Process-wide cursor caches of the display they were made on: the font
// cursors (index 0 shape 2, index 1 shape 132) and the invisible cursor.
constexpr unsigned int kFontCursorShapes[2] = {2, 132};
Display* g_cursorDisplay = nullptr;
Cursor g_fontCursors[2] = {0, 0};
Cursor g_invisibleCursor = 0;

// Cursor ids are valid only on the display that made them. On a change of display the old ids are
// forgotten without being freed, since they mean nothing on the new connection.
void UseCursorCachesOf(Display* display) {
    if (g_cursorDisplay == display) return;
    g_cursorDisplay = display;
    g_fontCursors[0] = g_fontCursors[1] = 0;
    g_invisibleCursor = 0;
}

// Must run while the display is still open. Clearing g_cursorDisplay matters too: a later
// connection could get the same address, and UseCursorCachesOf would then keep dead ids.
void FreeCursorCachesOf(Display* display) {
    if (g_cursorDisplay != display) return;
    for (Cursor& c : g_fontCursors) {
        if (c != 0) XFreeCursor(display, c);
        c = 0;
    }
    if (g_invisibleCursor != 0) XFreeCursor(display, g_invisibleCursor);
    g_invisibleCursor = 0;
    g_cursorDisplay = nullptr;
}

// A lost X connection cannot be recovered nor anything restored through it:
// one line instead of Xlib's report, then the process ends (as Xlib's own
// handler does).
int ConnectionLost(Display* display) {
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    PlPrintf("The connection to the X display \"%s\" was lost.\n", name != nullptr ? name : "");
    // _exit does not flush stdio, hence the explicit flush. It also skips exit handlers and static
    // destructors, which could otherwise still use the dead connection.
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace

// Acquires display, visual, context and window in turn, each step needing the earlier ones. A
// failure returns 0 and leaves what was acquired in the members; CloseWindow frees it, and a new
// OpenWindow begins by calling that. A refused video mode is no failure: the window stays open and
// the result is 1.
int PlApplication::OpenWindow(int) {
    CloseWindow();
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr) {
        PlWarningPrintf("XOpenDisplay():Can't open Display.");
        return 0;
    }
    XSetIOErrorHandler(ConnectionLost);
    m_state = new PlAppWindowState;
    XKeyboardState keyboard;
    // The server's global auto-repeat setting outlives the program, so it is noted before
    // CreateServers runs and compared again in CloseWindow.
    XGetKeyboardControl(m_display, &keyboard);
    m_state->autoRepeatKnown = true;
    m_state->autoRepeatMode = keyboard.global_auto_repeat;

    int errorBase = 0, eventBase = 0;
    if (!glXQueryExtension(m_display, &errorBase, &eventBase)) {
        PlWarningPrintf("glXQueryExtension():the X display has no GLX (OpenGL) extension.");
        return 0;
    }

    // GLX_RGBA and GLX_DOUBLEBUFFER are bare flags, while the sizes are name and value pairs
    // giving minimums: at least 16 depth bits and 8 stencil bits. None ends the list.
    int attributes[] = {GLX_RGBA, GLX_DEPTH_SIZE, 16, GLX_STENCIL_SIZE, 8, GLX_DOUBLEBUFFER, None};
    XVisualInfo* visual = glXChooseVisual(m_display, DefaultScreen(m_display), attributes);
    if (visual == nullptr) {
        PlWarningPrintf("glXChooseVisual():no double-buffered RGBA visual with depth and stencil.");
        return 0;
    }
    m_state->visual = visual;
    m_state->screen = visual->screen;

    m_context = glXCreateContext(m_display, visual, nullptr, True);
    if (m_context == nullptr) {
        PlWarningPrintf("glXCreateContext():no OpenGL context.");
        return 0;
    }
    PlKeepGlDriverLoaded();

    const Window root = RootWindow(m_display, visual->screen);
    m_state->colormap = XCreateColormap(m_display, root, visual->visual, AllocNone);

    XSetWindowAttributes windowAttributes = {};
    // Border pixel and colormap are both given because the chosen visual may differ from the
    // root's; inheriting them would then make XCreateWindow fail with BadMatch.
    windowAttributes.border_pixel = 0;
    windowAttributes.colormap = m_state->colormap;
    windowAttributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                  ButtonReleaseMask | PointerMotionMask | ExposureMask |
                                  VisibilityChangeMask | StructureNotifyMask |
                                  SubstructureNotifyMask | FocusChangeMask;
    // Centres the window on the display size: 1920 wide with a 1280 window gives x = 320.
    m_window =
        XCreateWindow(m_display, root, (m_displayWidth - m_windowWidth) / 2,
                      (m_displayHeight - m_windowHeight) / 2, unsigned(m_windowWidth),
                      unsigned(m_windowHeight), 0, visual->depth, InputOutput, visual->visual,
                      CWBorderPixel | CWColormap | CWEventMask, &windowAttributes);
    if (m_window == 0) return 0;
    // Destroyed from outside, the window's errors end the loop as a close.
    PlWatchWindowGone(
        m_display, m_window, [](void* app) { static_cast<PlApplication*>(app)->OnWindowGone(); },
        this);
    XSetStandardProperties(m_display, m_window, m_title, m_title, None, m_argv, m_argc, nullptr);
    // A window manager's close arrives as a message, not as a lost connection.
    m_state->protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
    m_state->deleteWindow = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(m_display, m_window, &m_state->deleteWindow, 1);

    glXMakeCurrent(m_display, m_window, m_context);
    XMapWindow(m_display, m_window);

    if (CreateServers() == 0) return 0;

    if (!SwitchVideoMode()) {
        // Windowed: the current mode stays and the window keeps its size.
        PlWarningPrintf("Change Resolution[%d,%d](VSync=%d[Hz]) is not supported.", m_displayWidth,
                        m_displayHeight, m_refreshRate);
    }
    return 1;
}

// Picks a mode line, switches, and asks the server which mode is really in force before touching
// the window. Only a confirmed switch sets modeSwitched, which is what makes CloseWindow restore
// the old mode; on false there is nothing left for it to undo.
bool PlApplication::SwitchVideoMode() {
    Display* d = m_display;
    const int screen = DefaultScreen(d);
    int eventBase = 0, errorBase = 0;
    if (!XF86VidModeQueryExtension(d, &eventBase, &errorBase)) return false;

    // Lives until the function returns, so it also covers the window requests after the switch.
    // XSetInputFocus, for one, raises BadMatch while the window is not viewable, which would
    // otherwise end the process.
    ErrorTrap trap(d);
    int count = 0;
    XF86VidModeModeInfo** modes = nullptr;
    if (!XF86VidModeGetAllModeLines(d, screen, &count, &modes) || trap.Errors() != 0) return false;
    if (modes == nullptr) return false;
    std::vector<PlVideoModeLine> lines(size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        lines[size_t(i)] = {modes[i]->dotclock, modes[i]->hdisplay, modes[i]->htotal,
                            modes[i]->vdisplay, modes[i]->vtotal};
    }
    // The lines were copied in the order of the server's list, so the result also indexes modes. A
    // negative result means no line fits.
    const int chosen =
        PlVideoModeFind(lines.data(), count, m_displayWidth, m_displayHeight, m_refreshRate);
    if (chosen < 0) {
        XFree(modes);
        return false;
    }
    // The first line is the current mode: kept to switch back at the end.
    m_state->originalMode = *modes[0];
    // The copied private pointer belongs to the mode list, which is freed below, while
    // originalMode is used until CloseWindow.
    m_state->originalMode.privsize = 0;
    m_state->originalMode.c_private = nullptr;
    XF86VidModeGetViewPort(d, screen, &m_state->originalViewX, &m_state->originalViewY);

    XF86VidModeSwitchToMode(d, screen, modes[chosen]);
    XFree(modes);
    int dotClock = 0;
    XF86VidModeModeLine now = {};
    const bool queried = XF86VidModeGetModeLine(d, screen, &dotClock, &now) != 0;
    if (now.c_private != nullptr) XFree(now.c_private);
    // A switch without an X error is not enough: if 1280 x 720 was asked for and the server
    // reports 1920 x 1080, it counts as refused. The refresh rate is not compared.
    if (trap.Errors() != 0 || !queried || int32_t(now.hdisplay) != m_displayWidth ||
        int32_t(now.vdisplay) != m_displayHeight) {
        // The server refused the mode: stay in (or go back to) the original.
        XF86VidModeSwitchToMode(d, screen, &m_state->originalMode);
        return false;
    }
    m_state->modeSwitched = true;

    XMoveWindow(d, m_window, (m_windowWidth - m_displayWidth) / 2,
                (m_windowHeight - m_displayHeight) / 2);
    XSync(d, False);
    XWarpPointer(d, None, m_window, 0, 0, 0, 0, m_windowWidth / 2, m_windowHeight / 2);
    GrabPointer();
    XSetInputFocus(d, m_window, RevertToNone, CurrentTime);
    XF86VidModeSetViewPort(d, screen, 0, 0);
    // Asks where the window's origin really ended up on the root window and moves by the opposite
    // amount. With equal window and display sizes the first move asked for (0, 0); if a window
    // manager's frame left the origin at (4, 24), moving to (-4, -24) makes up for that offset.
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(d, m_window, RootWindow(d, screen), 0, 0, &rootX, &rootY, &child);
    XMoveWindow(d, m_window, -rootX, -rootY);
    return true;
}

// The sleeps alone add up to 5000 x 100 us = 0.5 s before it gives up with a warning.
// pointerGrabbed then stays false and CloseWindow does not ungrab.
void PlApplication::GrabPointer() {
    const unsigned int mask =
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask | ButtonMotionMask;
    for (int attempt = 0; attempt < kGrabAttempts; ++attempt) {
        // The later m_window argument confines the pointer to the window for as long as the grab
        // lasts.
        if (XGrabPointer(m_display, m_window, True, mask, GrabModeAsync, GrabModeAsync, m_window,
                         None, CurrentTime) == GrabSuccess) {
            m_state->pointerGrabbed = true;
            return;
        }
        usleep(100);
    }
    PlWarningPrintf("XGrabPointer(): the pointer could not be grabbed.");
}

// Can be reached from the window watcher and from DestroyNotify. m_window keeps its value, so
// CloseWindow still tries to destroy the window, under an error trap.
void PlApplication::OnWindowGone() {
    // Nothing more is drawn into it (the driver would ask its size in vain):
    // the frame hooks stop and the loop ends as after a close.
    m_active = 0;
    RequestQuit();
}

bool PlApplication::IsVideoModeSwitched() const {
    // Without a state, before OpenWindow or once CloseWindow has begun, the answer is false.
    return m_state != nullptr && m_state->modeSwitched;
}

// Makes each cursor on first use and reuses it while the display stays the same. The result is 1
// in every case, even without a window or when the invisible cursor could not be made.
int PlApplication::SetCursor(int visible) {
    if (m_display == nullptr || m_window == 0) return 1;
    UseCursorCachesOf(m_display);
    Cursor cursor = None;
    if (visible != 0) {
        if (g_fontCursors[1] == 0)
            g_fontCursors[1] = XCreateFontCursor(m_display, kFontCursorShapes[1]);
        cursor = g_fontCursors[1];
    } else {
        if (g_invisibleCursor == 0) {
            // The single zero bit serves as both shape and mask, and a zero mask bit leaves its
            // pixel undrawn, so nothing shows. If the bitmap fails, the cursor stays None and the
            // window shows its parent's cursor.
            static const char kZero[1] = {0};
            Pixmap bitmap = XCreateBitmapFromData(m_display, m_window, kZero, 1, 1);
            if (bitmap == None) {
                PlWarningPrintf("out of memory.");
            } else {
                XColor black = {};
                g_invisibleCursor =
                    XCreatePixmapCursor(m_display, bitmap, bitmap, &black, &black, 0, 0);
                XFreePixmap(m_display, bitmap);
            }
        }
        cursor = g_invisibleCursor;
    }
    XDefineCursor(m_display, m_window, cursor);
    // Sends the change now; otherwise it could wait in Xlib's output buffer until a later call
    // flushes it.
    XFlush(m_display);
    return 1;
}

void PlApplication::DrainEvents() {
    if (m_display == nullptr) return;
    // A window destroyed from outside is known before the frame draws.
    PlCheckWatchedWindow();
    // XNextEvent blocks on an empty queue, so XPending is asked before each read. OnEvent sees
    // every event ahead of the handling below.
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        OnEvent(event);
        switch (event.type) {
            case KeyPress:
            case KeyRelease:
                PlKeyboardHandleEvent(&event);
                break;
            case ButtonPress:
            case ButtonRelease:
            case MotionNotify:
                PlMouseHandleEvent(&event);
                break;
            case DestroyNotify:
                // The window also selects SubstructureNotifyMask, so the destruction of a child
                // window arrives here too and must not end the program.
                if (event.xdestroywindow.window == m_window) OnWindowGone();
                break;
            case Expose:
            case MapNotify:
            case ConfigureNotify:
            case VisibilityNotify:
                PlWindowMarkExposed();
                break;
            // WM_PROTOCOLS messages carry various protocols, with the actual one as an atom in
            // data.l[0], so both atoms are compared. Format 32 is what makes data.l the valid
            // member.
            case ClientMessage:
                // The window manager's close: the quit request.
                if (m_state != nullptr && event.xclient.message_type == m_state->protocols &&
                    event.xclient.format == 32 &&
                    Atom(event.xclient.data.l[0]) == m_state->deleteWindow) {
                    RequestQuit();
                }
                break;
            default:
                break;
        }
    }
}

// Undoes OpenWindow from whatever point it reached; when nothing is open it changes nothing. The
// server settings go back first, then the resources are freed, and the connection is closed last
// because all of that needs it.
void PlApplication::CloseWindow() {
    PlAppWindowState* state = m_state;
    m_state = nullptr;
    if (m_display == nullptr) {
        delete state;
        return;
    }
    Display* d = m_display;
    {
        // Requests here may fail, such as XDestroyWindow on a window already destroyed from
        // outside; the trap keeps that from ending the process.
        ErrorTrap trap(d);
        if (state != nullptr && state->pointerGrabbed) XUngrabPointer(d, CurrentTime);
        if (state != nullptr && state->modeSwitched) {
            // The saved viewport belongs to the original mode, so the mode is switched back first.
            XF86VidModeSwitchToMode(d, state->screen, &state->originalMode);
            XF86VidModeSetViewPort(d, state->screen, state->originalViewX, state->originalViewY);
        }
        if (state != nullptr && state->autoRepeatKnown) {
            XKeyboardState keyboard;
            XGetKeyboardControl(d, &keyboard);
            if (keyboard.global_auto_repeat != state->autoRepeatMode) {
                if (state->autoRepeatMode == AutoRepeatModeOn) {
                    XAutoRepeatOn(d);
                } else {
                    XAutoRepeatOff(d);
                }
            }
        }
        FreeCursorCachesOf(d);
        if (m_context != nullptr) {
            // A context that is still current would only be marked by glXDestroyContext and live
            // on until released, so it is let go first.
            if (glXGetCurrentContext() == m_context) glXMakeCurrent(d, None, nullptr);
            glXDestroyContext(d, m_context);
        }
        if (m_window != 0) XDestroyWindow(d, m_window);
        if (state != nullptr && state->colormap != 0) XFreeColormap(d, state->colormap);
        if (state != nullptr && state->visual != nullptr) XFree(state->visual);
    }
    // The block above ends before this call because the trap's destructor still syncs on the
    // display.
    XCloseDisplay(d);
    PlUnwatchWindowGone();
    // Null brings back Xlib's own I/O error handler in place of ConnectionLost.
    XSetIOErrorHandler(nullptr);
    m_display = nullptr;
    m_window = 0;
    m_context = nullptr;
    delete state;
}
