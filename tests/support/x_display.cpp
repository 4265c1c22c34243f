#include "tests/support/x_display.h"

#include <X11/Xlib.h>
#include <X11/extensions/xf86vmode.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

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

ModeServerLock::ModeServerLock(const char* display) {
    std::string name = "/tmp/game-mode-display";
    for (const char* c = display; c != nullptr && *c != '\0'; ++c)
        name += (*c == ':' || *c == '/') ? '_' : *c;
    name += ".lock";
    m_fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd >= 0) flock(m_fd, LOCK_EX);
}

ModeServerLock::~ModeServerLock() {
    if (m_fd >= 0) close(m_fd);
}

ModeSize CurrentMode(Display* probe) {
    int dotClock = 0;
    XF86VidModeModeLine line = {};
    ModeSize size;
    if (XF86VidModeGetModeLine(probe, DefaultScreen(probe), &dotClock, &line)) {
        size.width = line.hdisplay;
        size.height = line.vdisplay;
    }
    if (line.c_private != nullptr) XFree(line.c_private);
    return size;
}
