// X connections for tests. A server without -noreset (Xvfb's default) resets
// when its last client leaves and refuses connections for a moment; holding
// one connection for a test keeps it from resetting under the test.
#pragma once

#include <sys/types.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

// XOpenDisplay with retries for up to about ten seconds (a server on a loaded
// machine can refuse a connection for a moment); null when the server
// stays unreachable. Null name: $DISPLAY.
Display* OpenDisplayRetrying(const char* name = nullptr);

// The server's global keyboard auto-repeat (AutoRepeatModeOn or Off).
int KeyboardAutoRepeat(Display* display);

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

// An X server of the test's own (Xvfb choosing a free display), so that a
// window, the pointer, the keyboard and the server-wide settings (key
// auto-repeat) are not shared with the tests that run beside it.
class PrivateXServer {
public:
    explicit PrivateXServer(const std::vector<std::string>& extraArgs = {});
    ~PrivateXServer() { Stop(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    // Ends the server (its other clients lose their connections).
    void Stop();
    // Null when the server did not start.
    Display* Get() const { return m_keeper; }
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
    Display* m_keeper = nullptr;
};

// Skips the test (fails it under CI) when no private X server could start.
#define REQUIRE_PRIVATE_X(server)                                                   \
    do {                                                                            \
        if ((server).Get() == nullptr) {                                            \
            const char* ci = std::getenv("CI");                                     \
            if (ci != nullptr && std::strcmp(ci, "true") == 0) FAIL() << "no Xvfb"; \
            GTEST_SKIP() << "Xvfb could not be started";                            \
        }                                                                           \
    } while (0)

// Points DISPLAY at another server for the scope.
class ScopedDisplayEnv {
public:
    explicit ScopedDisplayEnv(const char* display) {
        const char* old = std::getenv("DISPLAY");
        m_had = old != nullptr;
        if (m_had) m_old = old;
        if (display != nullptr) {
            setenv("DISPLAY", display, 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
    ~ScopedDisplayEnv() {
        if (m_had) {
            setenv("DISPLAY", m_old.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }

private:
    bool m_had = false;
    std::string m_old;
};
