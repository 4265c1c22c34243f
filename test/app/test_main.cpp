/*
 * Runs the operator's test menu as a GLUT program. TestMain brings up the simulated cabinet, the
 * board, the backup manager and the screen in that order, registers the callbacks and enters the
 * main loop. From then on TestDisplay sends the board requests and draws one frame through the
 * host, while TestIdle collects the answers and asks for the next frame. The GLUT callbacks carry
 * no user data, so they share g_app and the other globals here. The ways out of the running loop
 * meet in TestExit, which ends the process rather than returning.
 */
#include "test/app/test_main.h"

#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cctype>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "board/disk/boot_dir.h"
#include "board/io/board.h"
#include "board/io/board_io.h"
#include "engine/helpers/input_raw.h"
#include "framework/app/gl_driver_keep.h"
#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "platform/jvs_input_source.h"
#include "platform/jvs_script.h"
#include "platform/jvs_sim_cabinet.h"
#include "platform/state_check.h"
#include "test/app/test_boot_files.h"
#include "test/app/test_end_request.h"
#include "test/app/test_modes.h"
#include "test/draw/tcl_colour.h"
#include "test/host/game_test.h"

namespace {

constexpr const char* kTitle = "TEST(KORVANTIS)";
// Counts vertices, not quads: 4 * 2048 = 8192 entries, four to a quad, so qvDebugPrintInit is told
// 8192 / 4 = 2048.
constexpr int kDebugQuads = 4 * 2048;

// Set by the constructor of TCL_TEST_APP and cleared by its destructor. The callbacks test it for
// null before use.
TCL_TEST_APP* g_app = nullptr;
// The size really obtained, which in game mode is read back from GLUT and need not equal the
// table's. The viewport and the pointer's inside test use it.
int32_t g_width = 640, g_height = 480;
bool g_gameMode = false;

// The debug text's buffers, for the 5:3 pages that print through it.
QvDebugTextVertex g_debugQuads[kDebugQuads];
char g_debugText[4096];

// Requests went out in this display callback and their answers are not yet
// collected: the idle callback collects them once, so that every displayed
// frame sees one input sample.
bool g_requestsOut = false;

// Runs before any drawing in both display paths. The flag is raised after the requests have
// started, so TestIdle polls once for them and then stays quiet until the next frame.
void BoardPreFrame() {
    CBoard::UpdateOutputs();
    CBackupMgr::Save();
    BoardIoStartRequests();
    g_requestsOut = true;
}

// The cabinet's live source, or null while a script plays.
JvsLiveSource* LiveSource(bool scripted) { return scripted ? nullptr : JvsSimCabinetSource(); }
// Fixed in TestMain before the callbacks are registered. While it is true LiveSource gives null,
// so real keys and pointer moves cannot disturb the played script.
bool g_scripted = false;

// Latin-1 keysyms equal their character codes, so 'A' (65) becomes 97, which is XK_a. Folding the
// case lets a press with Shift and a release without it name the same key.
uint32_t KeysymOf(unsigned char key) { return uint32_t(std::tolower(key)); }

void KeyDown(unsigned char key, int x, int y) { TestKeyboard(key, x, y); }
// Releases go to the cabinet source alone; the host is told of presses, through TestKeyboard.
void KeyUp(unsigned char key, int, int) {
    if (JvsLiveSource* source = LiveSource(g_scripted)) source->OnKey(KeysymOf(key), false);
}
// F1 to F12 are consecutive in both numberings, so an offset converts them: GLUT_KEY_F3 is two
// past GLUT_KEY_F1 and gives XK_F1 + 2. Other special keys are dropped.
void Special(int key, bool down) {
    if (key < GLUT_KEY_F1 || key > GLUT_KEY_F12) return;
    if (JvsLiveSource* source = LiveSource(g_scripted))
        source->OnKey(uint32_t(XK_F1 + (key - GLUT_KEY_F1)), down);
}
void SpecialDown(int key, int, int) { Special(key, true); }
void SpecialUp(int key, int, int) { Special(key, false); }
void Mouse(int button, int state, int x, int y) {
    JvsLiveSource* source = LiveSource(g_scripted);
    if (source == nullptr) return;
    // The position goes first, so that the source knows where the pointer is when the button
    // arrives.
    source->OnPointer(x, y, x >= 0 && y >= 0 && x < g_width && y < g_height);
    // X numbers its buttons 1 to 3 from left to right. Anything else, such as the wheel, becomes 0
    // and is not passed on.
    const unsigned xButton = button == GLUT_LEFT_BUTTON     ? 1
                             : button == GLUT_MIDDLE_BUTTON ? 2
                             : button == GLUT_RIGHT_BUTTON  ? 3
                                                            : 0;
    if (xButton != 0) source->OnButton(xButton, state == GLUT_DOWN);
}
void Motion(int x, int y) {
    if (JvsLiveSource* source = LiveSource(g_scripted))
        source->OnPointer(x, y, x >= 0 && y >= 0 && x < g_width && y < g_height);
}
void Entry(int state) {
    if (JvsLiveSource* source = LiveSource(g_scripted)) {
        // No motion events follow once the pointer has left, so the source is told explicitly that
        // it is outside.
        if (state == GLUT_LEFT) source->OnPointer(-1, -1, false);
    }
}

// Ends with status 1 and without TestExit, so no exit marker is written. Its callers run before
// the board is enabled, when there is nothing of the board to shut down.
[[noreturn]] void Fail(const std::string& why) {
    PlPrintf("game: %s\n", why.c_str());
    std::exit(1);
}

// The script named by the variable; none when it is unset or empty.
bool LoadScript(std::vector<JvsInputState>* frames) {
    const char* path = std::getenv(kTestScriptVariable);
    if (path == nullptr || path[0] == '\0') return false;
    std::string error;
    // A script that was named but does not load ends the program instead of falling back to live
    // input.
    if (!JvsLoadScript(path, frames, &error))
        Fail(std::string("the input script \"") + path + "\" is refused: " + error);
    return true;
}

// Game mode of the chosen mode, or a window of its size at (0, 0) where the
// X server cannot switch modes.
void OpenScreen(const TCL_TEST_MODE& mode) {
    glutGameModeString(mode.gameMode);
    if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) {
        glutEnterGameMode();
        // Entering can fail even when the mode was reported possible, so the active state decides
        // between game mode and the window.
        g_gameMode = glutGameModeGet(GLUT_GAME_MODE_ACTIVE) != 0;
    }
    if (g_gameMode) {
        g_width = glutGameModeGet(GLUT_GAME_MODE_WIDTH);
        g_height = glutGameModeGet(GLUT_GAME_MODE_HEIGHT);
        PlPrintf("test: game mode %s, viewport %dx%d\n", mode.gameMode, g_width, g_height);
    } else {
        PlWarningPrintf("game mode %s is not available on this display; a %dx%d window is used.",
                        mode.gameMode, mode.width, mode.height);
        glutCreateWindow(kTitle);
        g_width = mode.width;
        g_height = mode.height;
    }
    PlKeepGlDriverLoaded();
}

// Asked to end: nothing more is drawn, the idle callback ends the program.
// Asked just before the frame's first drawing: the software driver asks the
// window's size then, and a window destroyed in between would leave it with
// a size it never got.
bool EndAskedBeforeDrawing() { return TestEndRequested(); }

// An end asked for from outside (signal, window destroyed): the host ends as
// when the operator leaves the menu, then the program's exit.
[[noreturn]] void EndAsAsked() {
    PlPrintf("test: ending as asked.\n");
    if (g_app != nullptr && g_app->host != nullptr) {
        delete g_app->host;
        g_app->host = nullptr;
        CBoard::SetTestMode(0);
        g_app->finished = 1;
    }
    TestExit();
}

}  // namespace

// The base constructors have already made this object the current drawing, so one object serves as
// both program state and drawing.
TCL_TEST_APP::TCL_TEST_APP() { g_app = this; }

TCL_TEST_APP::~TCL_TEST_APP() {
    // The host goes first, while the drawing parts in the base classes still exist; their
    // destructors run after this body.
    delete host;
    host = nullptr;
    if (g_app == this) g_app = nullptr;
}

TCL_TEST_APP* TCL_TEST_APP::Get() { return g_app; }

void TestMain(int argc, char** argv) {
    if (!PlatformStateDirReady("game")) std::exit(1);
    TestWatchSignals();
    std::vector<JvsInputState> script;
    g_scripted = LoadScript(&script);
    // freeglut ends the process itself when glutInit cannot open the display. Probing here gives a
    // message of our own before the board has been started.
    if (Display* probe = XOpenDisplay(nullptr)) {
        XCloseDisplay(probe);
    } else {
        const char* name = std::getenv("DISPLAY");
        Fail(name == nullptr || name[0] == '\0'
                 ? "no X display: DISPLAY is not set."
                 : std::string("cannot open the display \"") + name + "\".");
    }
    if (!TestBootFilesReady("game")) std::exit(1);  // the menu would be drawn without its font

    SetBoardEnabled(1);
    JvsSimCabinetInstall();
    if (g_scripted) JvsSimCabinetPlay(std::move(script));
    CBoard::Create();
    CBoard::StartIo();  // clears the whole board state first
    // Must follow StartIo, which would wipe the state. Without a state the byte counts as 0, which
    // selects the first mode, 640x480.
    const BoardIoState* state = CBoard::GetState(1);
    const TCL_TEST_MODE& mode = TestModeFor(state != nullptr ? state->dip.startup : 0);

    // Has to exist before app.Setup, which asks it for the screen size and the aspect class.
    CBackupMgr::Create(uint32_t(mode.width), uint32_t(mode.height));
    PlSysClockInit();
    PlSysClockReset();

    glutInit(&argc, argv);
    // Closing the window then makes glutMainLoop return, so that TestExit still runs; by default
    // freeglut would exit the process there.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(mode.width, mode.height);
    glutInitWindowPosition(0, 0);

    // Constructing the object makes no OpenGL calls, so it may precede the window. Setup creates
    // textures and therefore waits until a context is current.
    TCL_TEST_APP app;
    OpenScreen(mode);
    // Needs the current GLX drawable, so it follows OpenScreen.
    TestWatchWindow();
    // GLUT ties display and input callbacks to the current window, so they are registered after it
    // has been made.
    glutDisplayFunc(TestDisplay);
    glutIdleFunc(TestIdle);
    glutKeyboardFunc(KeyDown);
    glutKeyboardUpFunc(KeyUp);
    glutSpecialFunc(SpecialDown);
    glutSpecialUpFunc(SpecialUp);
    glutMouseFunc(Mouse);
    glutMotionFunc(Motion);
    glutPassiveMotionFunc(Motion);
    glutEntryFunc(Entry);
    // A held key yields one press and one release instead of a stream of presses.
    glutIgnoreKeyRepeat(1);
    glutSetCursor(GLUT_CURSOR_NONE);
    glViewport(0, 0, g_width, g_height);
    if (JvsLiveSource* source = JvsSimCabinetSource()) source->SetWindowSize(g_width, g_height);

    qvGlLoadEntryPoints(0);
    qvLibraryInit(mode.width, mode.height);
    qvDebugPrintInit(g_debugQuads, g_debugText, sizeof g_debugQuads, sizeof g_debugText,
                     kDebugQuads / 4);

    app.Setup(0);
    TestStartBoard();

    PlPrintf("Enter main loop\n");
    glutMainLoop();
    PlPrintf("Leave main loop\n");
    TestExit();
}

void TestStartBoard() {
    if (g_app != nullptr) {
        CBoard::InitDevices();
        // A bounded wait: a board that never polls is reported and the test
        // goes on without its inputs.
        const int64_t start = PlClockNowUsec();
        bool polling = CBoard::StartPolling() == 1;
        while (!polling && PlClockNowUsec() - start < kTestPollingWaitUsec) {
            // Retries at steps of 16683 microseconds, so a limit of 2000000 allows at most 120
            // retries after the first attempt.
            PlClockSleepUntil(PlClockNowUsec() + 16683);
            polling = CBoard::StartPolling() == 1;
        }
        if (!polling) PlErrorPrintf("test: the board's polling did not start.");
        CBoard::SetTestMode(1);
        CBackupMgr::Load();
    }
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glFlush();
}

// On the caution path the host is never created; the check is repeated on every display callback.
void TestDisplay() {
    if (CBackupMgr::GetAspectClass() == 1 && !IsOverseasRegion()) {
        TestShowCaution();
        return;
    }
    if (g_app != nullptr) {
        BoardPreFrame();
        // Leaves without swapping. The next idle call sees the request too and ends the program.
        if (EndAskedBeforeDrawing()) return;
        TestRunHost(g_app);
    }
    glutSwapBuffers();
    if (g_app != nullptr && g_app->finished != 0) TestExit();
}

void TestRunHost(TCL_TEST_APP* app) {
    if (app->finished != 0) return;
    // Made on first use. If the allocation fails the pointer stays null and the next frame tries
    // again.
    if (app->host == nullptr) app->host = new (std::nothrow) TCL_GAME_TEST;
    if (app->host != nullptr) {
        TCL_GAME_TEST* host = static_cast<TCL_GAME_TEST*>(app->host);
        host->Frame();
        qvDebugPrintFlush();
        // Once finished is 1, later calls return at the top and TestDisplay exits after swapping
        // this last frame.
        if (host->IsFinished() != 0) {
            delete app->host;
            app->host = nullptr;
            CBoard::SetTestMode(0);
            app->finished = 1;
        }
    }
    ++app->frames;
}

void TestShowCaution() {
    static bool said = false;
    if (!said) PlPrintf("test: Caution 51: Wrong Resolution Setting.\n");
    said = true;
    BoardPreFrame();
    if (EndAskedBeforeDrawing()) return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    TestDrawCaution(TCL_DRAW::GetCurrent());
    glutSwapBuffers();
    // This screen has no host to report an end, so the test switch is what leaves it. The answers
    // to the requests sent above are collected later, in TestIdle.
    if (InputRaw_GetP2() & INPUT_RAW_TEST) TestExit();
}

void TestDrawCaution(TCL_DRAW* draw) {
    if (draw == nullptr) return;
    // Align 3 centres by length. The trailing spaces bring this line to 25 characters, like the
    // last one, so in 80 columns both start at 40 - 12 = 28.
    draw->DrawText(TCL_POINT(0, 12), "Caution 51               ", TCL_COLOUR_WHITE, 3, 0);
    draw->DrawText(TCL_POINT(0, 13), "", TCL_COLOUR_WHITE, 3, 0);
    draw->DrawText(TCL_POINT(0, 14), "Wrong Resolution Setting.", TCL_COLOUR_WHITE, 3, 0);
}

void TestIdle() {
    if (TestEndRequested()) EndAsAsked();
    // Only marks the window for redrawing, so the poll below is done before TestDisplay runs
    // again.
    glutPostRedisplay();
    if (g_app != nullptr && g_requestsOut) {
        BoardIoPoll();
        g_requestsOut = false;
    }
}

void TestKeyboard(unsigned char key, int x, int y) {
    if (JvsLiveSource* source = LiveSource(g_scripted)) source->OnKey(KeysymOf(key), true);
    // The host gets the character as typed, with its case; the cabinet source above gets the
    // folded one.
    if (g_app != nullptr && g_app->host != nullptr) g_app->host->OnKey(key & 0xFF, x, y);
}

void TestExit() {
    // Without a registered program there is nothing to shut down, but the marker is still written.
    if (g_app != nullptr) {
        if (g_gameMode) glutLeaveGameMode();
        CBackupMgr::Destroy();
        CBoard::Finalize();
        JvsSimCabinetRemove();
    }
    AmBootDirTouchMarker(kTestExitMarker, "test");
    // std::exit does not unwind the stack, so the app object in TestMain is not destroyed on this
    // path. That is why a finished host is deleted explicitly beforehand.
    std::exit(0);
}
