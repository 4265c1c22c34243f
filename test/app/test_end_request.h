// Ends of the test program asked for from outside its menu: SIGINT, SIGTERM
// and its window destroyed from outside. Each only sets a flag; the idle
// callback reads it and ends the program as leaving the menu does.
#pragma once

// SIGINT and SIGTERM set the flag from now on.
void TestWatchSignals();
// The window of the current GLX drawable: its X errors (destroyed from
// outside) set the flag instead of ending the process through Xlib.
void TestWatchWindow();
// Also asks the server whether the watched window is still there (one
// round trip).
bool TestEndRequested();
