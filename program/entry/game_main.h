// The game: state directory checked and locked, board up, display mode from
// the monitor setting, backup manager, the application and its frame loop,
// then shut-down and the exit marker.
#pragma once

// Answers the frame loop's result (0), or 1 when the state directory cannot
// be used or another game holds it (nothing on disk changed), when the game
// window could not be opened (no X display, no GLX) or when the application
// could not be made.
int GameMain(int argc, char** argv);
