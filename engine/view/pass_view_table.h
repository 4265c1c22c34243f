// The per-pass view table: three cameras and one screen for each of the
// seventeen render passes, bound to a draw context before drawing into the
// pass. Cameras and screens are resources: the table's destruction hands
// them to the object manager's release.
#pragma once

#include <cstdint>

class HyCamera;
class HyDrawContext;
class HyScreen;

constexpr int32_t PASS_VIEW_PASSES = 17;
constexpr int32_t PASS_VIEW_CAMERAS = 3;

struct PassViewTable {
    HyCamera* cameras[PASS_VIEW_PASSES][PASS_VIEW_CAMERAS];
    HyScreen* screens[PASS_VIEW_PASSES];
};

// Creates the table (nothing when it exists): for each pass a screen over
// the current screen mode's window (W x H, centre W / 2, H / 2) and three
// cameras at (0, 1, 10) looking at the origin, up (0, 1, 0), roll 0, view
// angle 6007, aspect W / H, near 1, far 5000.
void ViewMgr_CreatePassTable();
// For each pass in turn releases its screen, then cameras 0, 1 and 2 (a
// draw context still bound to them is unbound first); frees the table.
void ViewMgr_DestroyPassTable();

// Camera 0 / camera k / the screen of a pass; null outside 0 to 16 (k
// outside 0 to 2) or without a table.
HyCamera* ViewMgr_GetPassCamera(int32_t pass);
HyCamera* ViewMgr_GetPassEntry(int32_t pass, int32_t k);
HyScreen* ViewMgr_GetPassScreen(int32_t pass);

// The draw context's camera := camera 0 (camera k) of the pass, its screen
// := the pass's screen. 1; 0 with the context unchanged for a null context,
// a pass outside 0 to 16, k outside 0 to 2 or no table.
int ViewMgr_BindPass(HyDrawContext* context, int32_t pass);
int ViewMgr_BindPassEntry(HyDrawContext* context, int32_t pass, int32_t k);
