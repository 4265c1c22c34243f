// Stands in for the game's entry from the application until the game flow is
// built: the graphics set-up values, the device-object set-up and release,
// and a game frame that runs only the board's power-on steps and per-frame
// outputs and the loader service. A task system of its own holds a stand-in
// root with the sprite holder under it and its passes run each frame; the
// gun sight is the only thing drawn beside the clear.
#pragma once

#include <cstdint>

struct HyGraphicsSetup;

// Clears the record, then refresh 59.94, mode word 1, screen and layout size
// the window size, display flag 1, and the game's work-area sizes.
void AppFillGraphicsSetup(HyGraphicsSetup* setup, int32_t width, int32_t height);
// Heap default, thread manager, graphics library, clock channel 0, extra
// service count 5, the file-server assignments, the views and render passes
// (with the "Game" pass buffers of the screen mode), the light, shadow and
// fog modules, the scene effects and their slot 0, the screen overlay, the
// shared scene cache, the scene tables, the banks' mount progress, the job
// queue, the shader start-up and the screen fade, the collider lists, the
// player synchronisation block, a task system with the sprite holder,
// SIGINT/SIGTERM to MyApp::OnSignal and SIGHUP ignored, "InitDeviceObjects".
void InitDeviceObjects(unsigned long window);
// One frame: clear; the views, the fade, sound, the player block's exchange, the
// link's step and the link play sampling; the pass cameras into their
// runtime views; the power-on steps (devices, two frames' wait, polling,
// backup records, the character parameter table, the resident sprite banks
// 211 and 487 loaded at once and the gun sight made, hidden, then one
// standard-shader build step and its progress screen a frame until all are
// built and warmed up, the sight shown then), the passes of that task
// system, the board's per-frame outputs; render-state bits 8 and 9 set; the
// job hook (one job-queue step, then one pending shader
// variant); after a display-mode change the "Game" pass buffers rebuilt;
// 1 + extra service cycles; last, the scene effects handed to the shader and
// the render passes.
void AppFrame();
// One service cycle: deferred texture uploads, the data banks' mount
// progress, the file server, the archive-partition loaders, the audio-port
// server. The frame runs it 1 + extra times; the job queue between steps.
void Game_ServicePump();
// Releases what InitDeviceObjects made (the tasks, the scene cache's scenes deleted,
// all banks freed and the job queue run dry first, then the player block); 1.
int AppReleaseDeviceObjects();
void AppSetExtraServiceCount(int32_t n);
// 1 once the power-on steps are through: backup records loaded, shader
// variants built.
int AppPlaceholderPowerOnDone();
// The next number of the program-wide object serial counter: 1, 2, 3, ...
int32_t AppNewObjectId();
