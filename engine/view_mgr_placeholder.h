// Stands in for the engine's views until they are built: the input views do
// nothing, and the per-pass view table holds one camera and one screen per
// render pass.
#pragma once

#include <cstdint>

class HyCamera;
class HyScreen;

// Input views (pads and pointer): nothing yet.
void ViewMgr_Create();
void ViewMgr_Release();
// Creates the table (once), giving each render pass's draw context its
// camera 0 / deletes it, taking the cameras back.
void ViewMgr_CreatePassTable();
void ViewMgr_DestroyPassTable();
// Camera 0 / the screen of a pass; null outside 0..16 or without a table.
HyCamera* ViewMgr_GetPassCamera(int32_t pass);
HyScreen* ViewMgr_GetPassScreen(int32_t pass);
