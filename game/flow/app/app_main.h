// The game's entry from the application: the graphics set-up values, the
// start-up and release of the game's systems, and the game frame (clear,
// module hooks and task passes, service cycles).
#pragma once

#include <cstdint>

struct HyGraphicsSetup;

// Clears the record, then refresh 59.94, mode word 1, screen and layout size
// the window size, display flag 1, and the game's work-area sizes.
void AppFillGraphicsSetup(HyGraphicsSetup* setup, int32_t width, int32_t height);
// Effect-runtime buffers; heap, thread manager and audio; the graphics
// library; clock channel 0; extra service count 5; the modules (random
// seeds, screen factor, file-server assignments, pad assignment, views,
// hidden input commands cleared, create-all, movie
// system, the task systems with the root); SIGINT/SIGTERM end the loop,
// SIGHUP is ignored; "InitDeviceObjects".
void InitDeviceObjects(unsigned long window);
// Debug text, task systems, destroy-all, movie system, pad assignment,
// views; audio and threads; the effect-runtime buffers, whose result it
// answers.
int AppReleaseDeviceObjects();
// Clear, AppRunTasks, the display-mode flag, 1 + extra service cycles.
void AppFrame();
// Per-frame hooks, pass cameras into their views, Prepare and Main, mid-frame
// hooks, Draw, late hooks, Finish and delete, render-state bits 8 and 9, the
// movie server, end-of-frame hooks; 1.
int32_t AppRunTasks();
// One service cycle: texture uploads, the banks' mount progress, the file
// server, the archive-partition loaders, the audio-port server.
void AppServiceOnce();
void AppSetExtraServiceCount(int32_t n);
int32_t AppGetExtraServiceCount();
int32_t AppIsDeviceReady();
void AppInvalidateDeviceObjects();
// The next number of the program-wide object serial counter: 1, 2, 3, ...
int32_t AppNewObjectId();
// Tests: while set, a service cycle only calls the recorder.
void AppSetServiceRecorder(void (*recorder)());
