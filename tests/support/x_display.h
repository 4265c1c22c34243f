// X connections for tests. A server without -noreset (Xvfb's default) resets
// when its last client leaves and refuses connections for a moment; holding
// one connection for a test keeps it from resetting under the test.
#pragma once

typedef struct _XDisplay Display;

// XOpenDisplay with retries for up to about two seconds; null when the server
// stays unreachable. Null name: $DISPLAY.
Display* OpenDisplayRetrying(const char* name = nullptr);

// Holds a connection to $DISPLAY (or the named display) for its lifetime.
class XDisplayKeeper {
public:
    explicit XDisplayKeeper(const char* name = nullptr);
    ~XDisplayKeeper();
    XDisplayKeeper(const XDisplayKeeper&) = delete;
    XDisplayKeeper& operator=(const XDisplayKeeper&) = delete;
    Display* Get() const { return m_display; }

private:
    Display* m_display;
};

// Serialises mode switches on one X server between test processes: an
// exclusive lock on a file named after the display, held for the lifetime.
class ModeServerLock {
public:
    explicit ModeServerLock(const char* display);
    ~ModeServerLock();
    ModeServerLock(const ModeServerLock&) = delete;
    ModeServerLock& operator=(const ModeServerLock&) = delete;

private:
    int m_fd = -1;
};

// The display size of the screen's current video mode (0 by 0 when the
// server cannot tell).
struct ModeSize {
    int width = 0;
    int height = 0;
};
ModeSize CurrentMode(Display* probe);
