// The game's application: plugs the game's start-up, per-frame work and
// shut-down and the per-frame board input/output into the framework's frame
// loop. One instance, created by GameMain and reached through g_MyApp.
#pragma once

#include "framework/app/app_instance.h"
#include "graphics/objects/system/hy_application.h"

class MyApp : public HyApplication {
public:
    // The base's arguments; then the game's set-up record for the window size.
    MyApp(const char* title, int32_t windowWidth, int32_t windowHeight, int32_t displayWidth,
          int32_t displayHeight, int32_t refreshRate, int argc, char** argv);
    ~MyApp() override;

    // "MyApp::Initialize()", the graphics application's, then the game's
    // device objects; 1.
    int Initialize() override;
    // The game frame, then the graphics application's frame; its result.
    int Frame() override;
    // Board requests out, graphics frame end, buffer swap (none once the
    // window is gone), frame pacing, board answers in; 1.
    int PostFrame() override;
    // "MyApp::Finalize()", the game's release, then the graphics
    // application's; 1.
    int Finalize() override;

    // Button and key events also reach the simulated cabinet's controls.
    void OnEvent(const XEvent& event) override;

    // The wanted cursor: 1 visible, 0 hidden; the frame loop applies it. 1.
    int SetCursorVisible(int visible);

    // Signal handler: the framework's quit request (async-signal-safe).
    static void OnSignal(int signal) { PlRequestAppQuit(signal); }
};
