// Stands in for the mouse and keyboard servers until they are built.
#include "framework/input_server_placeholder.h"

#include "framework/debug.h"

namespace {
PlMouseServer* g_mouse = nullptr;
unsigned long g_mouseWindow = 0;
PlKeyboardServer* g_keyboard = nullptr;
unsigned long g_keyboardWindow = 0;
}  // namespace

// The handle is stored even when it is 0 and the answer is 0. An existing server is not deleted,
// so destroy it before calling this again.
int PlMouseInit(unsigned long window) {
    g_mouseWindow = window;
    g_mouse = nullptr;
    return window != 0 ? 1 : 0;
}

int PlMouseServerCreate() {
    if (g_mouse != nullptr) {
        PlWarningPrintf("mouse server already exists.");
        return 0;
    }
    g_mouse = new PlMouseServer;
    return 1;
}

int PlMouseServerDestroy() {
    if (g_mouse == nullptr) {
        PlWarningPrintf("mouse server does not exist.");
        return 0;
    }
    delete g_mouse;
    // Back to null, so a later create succeeds and a second destroy gives the warning instead of
    // deleting twice.
    g_mouse = nullptr;
    return 1;
}

int PlMouseFinish() { return 1; }

// Does no per-frame work; the result only tells whether a server exists.
int PlMouseServerExecute() {
    if (g_mouse == nullptr) {
        PlWarningPrintf("mouse server does not exist.");
        return 0;
    }
    return 1;
}

// The result is 0 with or without a server, so it cannot be used to tell the two apart.
int PlMouseHandleEvent(const XEvent*) {
    if (g_mouse == nullptr) PlWarningPrintf("mouse server does not exist.");
    return 0;
}

PlMouseServer* PlMouseGetServer() { return g_mouse; }
unsigned long PlMouseGetWindow() { return g_mouseWindow; }

int PlKeyboardInit(unsigned long window) {
    g_keyboardWindow = window;
    g_keyboard = nullptr;
    return window != 0 ? 1 : 0;
}

int PlKeyboardServerCreate() {
    if (g_keyboard != nullptr) {
        PlWarningPrintf("Keybord Server already exist.");
        return 0;
    }
    g_keyboard = new PlKeyboardServer;
    return 1;
}

int PlKeyboardServerDestroy() {
    // Deleting null does nothing in C++, so destroying a missing keyboard server needs no check
    // and, unlike the mouse version, gives no warning.
    delete g_keyboard;
    g_keyboard = nullptr;
    return 1;
}

int PlKeyboardFinish() { return 1; }

int PlKeyboardServerExecute() {
    if (g_keyboard == nullptr) {
        PlWarningPrintf("keyboard server does not exist.");
        return 0;
    }
    return 1;
}

int PlKeyboardHandleEvent(const XEvent*) { return 0; }

PlKeyboardServer* PlKeyboardGetServer() { return g_keyboard; }
