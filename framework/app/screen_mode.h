// The screen modes: window size (what the game renders into) and display size
// (the video mode switched to) per mode, and the mode the program runs in.
//
// Mode indexes outside 0..16 are refused: Init and Change keep the current
// mode, the size queries leave their outputs untouched and answer 0. The
// current mode is therefore always a row of the table.
#pragma once

#include <cstdint>

constexpr int32_t SCREEN_MODE_COUNT = 17;

// Sets the mode (when valid) and the layout width, marks the module
// initialised and clears the changed flag. argc/argv are not used.
void ScreenModeInit(int argc, char** argv, int32_t mode, int32_t layoutWidth);
int32_t ScreenModeGet();
// The current mode's window size; answers the height.
int32_t ScreenModeGetSize(int32_t* width, int32_t* height);
// The window size of a given mode; answers the height (0 for a bad mode).
int32_t ScreenModeGetSizeOf(int32_t* width, int32_t* height, int32_t mode);
// The current mode's display size.
void ScreenModeGetDisplaySize(int32_t* width, int32_t* height);
// The layout size: the layout width, and the height that keeps the window's
// aspect (layout width x window height / window width, unsigned).
void ScreenModeGetVirtualSize(int32_t* width, int32_t* height);
// Switches to another mode and sets the changed flag; answers the current
// mode afterwards (unchanged for a bad mode).
int32_t ScreenModeChange(int32_t mode);
int32_t ScreenModeIsInitialized();
// Answers the changed flag and clears it.
int32_t ScreenModeTestAndClearChanged();
