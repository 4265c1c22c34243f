// The framework's application base: the X11 display connection, the window,
// the GLX context and the video mode, the framework's input and file
// servers, and the frame loop that calls the derived classes' hooks.
//
// Everything runs on the main thread; the quit flag is the one field written
// from outside the loop (by a signal handler, through RequestQuit).
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/core/object.h"

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;
typedef struct __GLXcontextRec* GLXContext;

struct PlAppWindowState;

class PlApplication : public PlObject {
public:
    // A null title and sizes or a rate of 0 take the defaults (the framework's
    // sample title, 640 by 480, 60 Hz).
    PlApplication(const char* title, int32_t windowWidth, int32_t windowHeight,
                  int32_t displayWidth, int32_t displayHeight, int32_t refreshRate, int argc,
                  char** argv);
    // Restores what the window changed (video mode, pointer grab, key
    // auto-repeat) and closes the window, the context and the display.
    ~PlApplication() override;

    // Starts the framework, then opens the window; 1 when the window opened.
    int Init(int argument);
    // Initialize, passes until the quit flag is set, Finalize; answers 0.
    int Run();

    virtual int CreateServers();
    virtual int Initialize();
    virtual int Frame();
    virtual int Finalize();
    virtual int PreFrame();
    virtual int PostFrame();
    // The two frame queries that Frame consults; both answer 1.
    virtual int FrameQueryFirst();
    virtual int FrameQuerySecond();
    // Opens the display, the window, the context and the video mode. Where the
    // X server has no video-mode extension or cannot switch to the mode, the
    // current mode stays, the window keeps the window size, a warning is
    // printed and the answer is still 1. The window takes part in the window
    // manager's close protocol (WM_DELETE_WINDOW), X errors of the window
    // destroyed from outside request the quit as a close does, and a lost
    // connection to the display ends the process with one line and exit
    // status 1 (nothing can be restored through it).
    virtual int OpenWindow(int argument);
    // Non-zero: the arrow cursor; zero: the invisible cursor. Answers 1.
    virtual int SetCursor(int visible);
    // Sees every X event the frame loop takes from the queue, before the
    // event goes to the input servers; does nothing here.
    virtual void OnEvent(const XEvent& event);

    // Undoes OpenWindow (see the destructor); safe to call more than once.
    void CloseWindow();

    // Async-signal-safe: stores 1 into the quit flag and does nothing else.
    // A process signal may be handled on any thread (the sound thread too),
    // so the flag is a lock-free atomic rather than a plain word.
    void RequestQuit() { m_quit.store(1, std::memory_order_relaxed); }
    bool IsQuitRequested() const { return m_quit.load(std::memory_order_relaxed) != 0; }

    const char* GetBanner() const { return m_banner; }
    const char* GetTitle() const { return m_title; }
    int32_t GetWindowWidth() const { return m_windowWidth; }
    int32_t GetWindowHeight() const { return m_windowHeight; }
    int32_t GetDisplayWidth() const { return m_displayWidth; }
    int32_t GetDisplayHeight() const { return m_displayHeight; }
    int32_t GetRefreshRate() const { return m_refreshRate; }
    Display* GetDisplay() const { return m_display; }
    unsigned long GetWindow() const { return m_window; }
    GLXContext GetContext() const { return m_context; }
    int GetInitArgument() const { return m_initArgument; }
    int32_t AreServersCreated() const { return m_serversCreated; }
    // True while the display runs in the mode this application switched to.
    bool IsVideoModeSwitched() const;

protected:
    const char* m_banner;
    const char* m_title;
    int32_t m_windowWidth;
    int32_t m_windowHeight;
    int32_t m_displayWidth;
    int32_t m_displayHeight;
    int32_t m_refreshRate;
    std::atomic<int32_t> m_quit{0};
    static_assert(std::atomic<int32_t>::is_always_lock_free);
    int32_t m_reserved0 = 1;
    int32_t m_keyboardEnabled = 1;
    int32_t m_mouseEnabled = 1;
    int32_t m_wantedCursor = 0;
    int32_t m_currentCursor = 1;
    int32_t m_padEnabled = 1;
    int32_t m_fileEnabled = 1;
    int32_t m_derivedWord = 0;  // owned by derived classes
    int32_t m_reserved1 = 1;
    int32_t m_active = 1;  // the frame hooks run only while non-zero
    Display* m_display = nullptr;
    unsigned long m_window = 0;
    GLXContext m_context = nullptr;
    int m_argc;
    char** m_argv;
    int m_initArgument = 0;
    int32_t m_serversCreated = 0;

private:
    // Drains the X event queue, handing input events to the servers; the
    // window manager's close message (WM_DELETE_WINDOW) and the window's
    // destruction from outside request the quit.
    void DrainEvents();
    // The window destroyed from outside: no more frame hooks, the quit.
    void OnWindowGone();
    // Switches to the display size; false when the server cannot.
    bool SwitchVideoMode();
    void GrabPointer();

    PlAppWindowState* m_state = nullptr;
};
