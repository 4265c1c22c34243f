/*
 * Takes an application from construction through framework start, window, frame loop and shutdown.
 * Init starts the framework and opens the window; Run calls Initialize, repeats passes until the
 * quit flag is set, and ends in Finalize. The enable fields select which servers are created,
 * executed and destroyed, so they must keep their values from creation to Finalize. CreateServers
 * hands m_window to the input servers, so it needs the window to exist first.
 */
#include "framework/app/application.h"

#include <sched.h>

#include "framework/app/framework_start.h"
#include "framework/file/file_server.h"
#include "framework/input/keyboard_server.h"
#include "framework/input/mouse_server.h"
#include "framework/input/pad_server.h"

namespace {

constexpr const char* kBanner = "Pelora Application Base Sample";
// "サンプルフレームワーク" in Shift-JIS.
constexpr const char* kDefaultTitle =
    "\x83\x54\x83\x93\x83\x76\x83\x8b\x83\x74\x83\x8c\x81\x5b\x83\x80\x83\x8f\x81\x5b\x83\x4e";

// Only zero selects the fallback: with a fallback of 640, 0 becomes 640 and 320 stays 320.
int32_t OrDefault(int32_t value, int32_t fallback) { return value != 0 ? value : fallback; }

}  // namespace

PlApplication::PlApplication(const char* title, int32_t windowWidth, int32_t windowHeight,
                             int32_t displayWidth, int32_t displayHeight, int32_t refreshRate,
                             int argc, char** argv)
    : m_banner(kBanner),
      m_title(title != nullptr ? title : kDefaultTitle),
      m_windowWidth(OrDefault(windowWidth, 640)),
      m_windowHeight(OrDefault(windowHeight, 480)),
      m_displayWidth(OrDefault(displayWidth, 640)),
      m_displayHeight(OrDefault(displayHeight, 480)),
      m_refreshRate(OrDefault(refreshRate, 60)),
      m_argc(argc),
      m_argv(argv) {}

PlApplication::~PlApplication() { CloseWindow(); }

int PlApplication::Init(int argument) {
    m_initArgument = argument;
    PlFrameworkStart();
    return OpenWindow(argument) != 0 ? 1 : 0;
}

int PlApplication::Run() {
    // When Initialize answers 0, or a quit was requested beforehand, no pass runs, yet Finalize
    // below still does.
    if (Initialize() != 0 && !IsQuitRequested()) {
        do {
            DrainEvents();
            // A zero m_active skips the servers and hooks, but events are still drained, so a
            // close can end the loop.
            if (m_active != 0) {
                PreFrame();
                if (m_fileEnabled != 0) PlFileServerExecute();
                if (m_padEnabled != 0) PlPadServerExecute();
                if (m_mouseEnabled != 0) PlMouseServerExecute();
                if (m_keyboardEnabled != 0) PlKeyboardServerExecute();
                // The fields start as wanted 0 and current 1, so the first active pass calls
                // SetCursor(0); later passes call it only after a change.
                if (m_wantedCursor != m_currentCursor) {
                    SetCursor(m_wantedCursor);
                    m_currentCursor = m_wantedCursor;
                }
                Frame();
                PostFrame();
            }
            sched_yield();
        } while (!IsQuitRequested());
    }
    Finalize();
    return 0;
}

int PlApplication::CreateServers() {
    m_serversCreated = 1;
    PlPadSetWindow(m_window);
    if (m_mouseEnabled != 0) {
        PlMouseInit(m_window);
        PlMouseServerCreate();
    }
    if (m_keyboardEnabled != 0) {
        PlKeyboardInit(m_window);
        PlKeyboardServerCreate();
    }
    PlPadServerInit();
    if (m_padEnabled != 0) PlPadServerCreate();
    return 1;
}

int PlApplication::Initialize() {
    if (m_fileEnabled != 0) PlFileServerCreate();
    return 1;
}

int PlApplication::Frame() {
    // The second query is asked only when the first answers non-zero, so an override of it cannot
    // count on running in each pass.
    const int first = FrameQueryFirst();
    if (first == 0) return first;
    const int second = FrameQuerySecond();
    return second != 0 ? 1 : second;
}

int PlApplication::Finalize() {
    if (m_padEnabled != 0) PlPadServerDestroy();
    if (m_fileEnabled != 0) PlFileServerDestroy();
    // Keyboard and mouse each destroy their server before finishing the device, the reverse of the
    // order in CreateServers.
    if (m_keyboardEnabled != 0) {
        PlKeyboardServerDestroy();
        PlKeyboardFinish();
    }
    if (m_mouseEnabled != 0) {
        PlMouseServerDestroy();
        PlMouseFinish();
    }
    PlFrameworkStop();
    return 1;
}

int PlApplication::PreFrame() { return 1; }
int PlApplication::PostFrame() { return 1; }
int PlApplication::FrameQueryFirst() { return 1; }
int PlApplication::FrameQuerySecond() { return 1; }
void PlApplication::OnEvent(const XEvent&) {}
