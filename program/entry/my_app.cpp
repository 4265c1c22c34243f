// The game's application.
#include "program/entry/my_app.h"

#include <GL/glx.h>

#include "board/io/board.h"
#include "board/io/board_io.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "program/entry/board_trace.h"
#include "program/entry/cabinet_input.h"
#include "game/flow/app/app_main.h"
#include "platform/jvs_sim_cabinet.h"

namespace {

// Both answers must be non-zero. PostFrame asks twice per frame, so a board that goes off during
// the swap is not polled afterwards.
bool BoardLive() { return IsBoardEnabled() != 0 && IsBoardPolling() != 0; }

}  // namespace

MyApp::MyApp(const char* title, int32_t windowWidth, int32_t windowHeight, int32_t displayWidth,
             int32_t displayHeight, int32_t refreshRate, int argc, char** argv)
    : HyApplication(title, windowWidth, windowHeight, displayWidth, displayHeight, refreshRate,
                    argc, argv) {
    AppFillGraphicsSetup(&m_setup, windowWidth, windowHeight);
}

MyApp::~MyApp() = default;

int MyApp::Initialize() {
    PlPrintf("MyApp::Initialize()\n");
    HyApplication::Initialize();
    // Uses the base's m_window, so it stays behind the base's own start-up. The result of that
    // start-up is not looked at: 1 is answered either way.
    InitDeviceObjects(m_window);
    RenderPassMgr_SetRepeatSkip(1);
    BoardTraceInit();
    return 1;
}

int MyApp::Frame() {
    AppFrame();
    return HyApplication::Frame();
}

int MyApp::PostFrame() {
    if (BoardLive()) {
        // The simulated cabinet reads its controls when it answers the requests.
        CabinetInputFeed(JvsSimCabinetSource(), m_display, m_window, m_windowWidth, m_windowHeight);
        // The requests leave before the frame end, swap and pacing, and BoardIoPoll runs after
        // them, so that stretch doubles as time for the answers to arrive.
        BoardIoStartRequests();
    }
    // A frame that repeats the last was not drawn: the window keeps its picture.
    const bool repeat = RenderPassMgr_TakeFrameRepeat() != 0;
    HyFrameEnd();
    // Inactive: the window was destroyed from outside during the frame.
    if (!repeat && m_display != nullptr && m_window != 0 && m_active != 0) glXSwapBuffers(m_display, m_window);
    // Stands outside the swap's condition, so a repeated frame or a lost window still ticks the
    // timer.
    CFrameTimer::Tick();
    if (BoardLive()) {
        BoardIoPoll();
        BoardTraceFrame();
    }
    return 1;
}

int MyApp::Finalize() {
    PlPrintf("MyApp::Finalize()\n");
    // Reverse order of Initialize: the game's objects go while the base they were set up on still
    // stands.
    AppReleaseDeviceObjects();
    return HyApplication::Finalize();
}

void MyApp::OnEvent(const XEvent& event) { CabinetInputEvent(JvsSimCabinetSource(), event); }

int MyApp::SetCursorVisible(int visible) {
    m_wantedCursor = visible != 0 ? 1 : 0;
    return 1;
}
