// The pad assignment file "gamepad.def" on "fsys+test", handed to the pad
// server at start-up.
#pragma once

// Loads the file synchronously; when it loaded, hands its text to the pad
// server and prints "PAD ASSIGN SUCCESS" (answers 1). A missing or unreadable
// file is silent and keeps the default assignment (answers 0).
int AppLoadPadAssign();
