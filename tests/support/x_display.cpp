#include "tests/support/x_display.h"

#include <X11/Xlib.h>
#include <unistd.h>

Display* OpenDisplayRetrying(const char* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        Display* display = XOpenDisplay(name);
        if (display != nullptr) return display;
        usleep(20000);
    }
    return nullptr;
}

XDisplayKeeper::XDisplayKeeper(const char* name) : m_display(OpenDisplayRetrying(name)) {}

XDisplayKeeper::~XDisplayKeeper() {
    if (m_display != nullptr) XCloseDisplay(m_display);
}
