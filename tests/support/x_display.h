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
