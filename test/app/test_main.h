// The operator's test program ("game -t"): the board, the display mode of the
// monitor setting in GLUT game mode (a window of the mode's size where the X
// server cannot switch modes), the game's test host once per display
// callback, and a caution screen on a 4:3 screen of the domestic region. It
// ends the process itself, after leaving an empty marker in the boot
// directory: when the operator leaves the menu, and in the same way on
// SIGINT, SIGTERM or its window destroyed from outside.
#pragma once

#include <cstdint>

#include "test/draw/tcl_gl_draw.h"

class TCL_TEST_HOST;

// The program object, one for the whole run.
class TCL_TEST_APP : public TCL_GL_DRAW {
public:
    TCL_TEST_APP();
    ~TCL_TEST_APP() override;
    TCL_TEST_APP(const TCL_TEST_APP&) = delete;
    TCL_TEST_APP& operator=(const TCL_TEST_APP&) = delete;

    // The registered program object, or null.
    static TCL_TEST_APP* Get();

    TCL_TEST_HOST* host = nullptr;  // made on the first frame, owned
    int32_t finished = 0;           // 1 once the host ended
    int32_t frames = 0;             // frames served by TestRunHost
};

// Exit marker of the boot directory.
inline constexpr const char* kTestExitMarker = "/tmp/vexaboot/test";
// Longest wait for the board's polling to start.
inline constexpr int64_t kTestPollingWaitUsec = 2000000;

// Scripted cabinet inputs for tests: the name of a script file (see
// platform/jvs_script.h).
inline constexpr const char* kTestScriptVariable = "GAME_JVS_SCRIPT";

// Never returns: the process ends with status 0 through TestExit, or with 1
// when the state directory, the display or the script cannot be used.
[[noreturn]] void TestMain(int argc, char** argv);

void TestDisplay();
void TestIdle();
void TestKeyboard(unsigned char key, int x, int y);
void TestRunHost(TCL_TEST_APP* app);
void TestShowCaution();
// The caution screen's texts through the drawing (nothing without one).
void TestDrawCaution(TCL_DRAW* draw);
void TestStartBoard();
[[noreturn]] void TestExit();
