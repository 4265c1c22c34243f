// A window destroyed from outside its program (a window manager's kill, a
// tool's XDestroyWindow) makes the program's next requests on it fail with
// BadWindow or BadDrawable, and Xlib's default handler would then end the
// process with a report. The watch turns those errors into the program's
// close instead.
#pragma once

#include <cstdint>

typedef struct _XDisplay Display;

// Called from inside Xlib's error handling: it may only set flags.
using PlWindowGoneFn = void (*)(void* user);

// Installs the process's X error handler: an error on the display whose
// resource is the window, of the kinds BadWindow, BadDrawable or GLX's bad
// drawable or window, calls onGone and is otherwise dropped; every other
// error goes to the handler that was in place before. One watch at a time:
// a second replaces the first's window and callback.
void PlWatchWindowGone(Display* display, unsigned long window, PlWindowGoneFn onGone, void* user);
// Puts the handler back that was in place before the watch; nothing when
// there is none.
void PlUnwatchWindowGone();
// True once an error of the watched window was seen (since the watch began).
bool PlWindowGoneSeen();
// Asks the server about the watched window (one round trip): when it is gone
// the watch's callback runs. Answers whether it is still there (true without
// a watch). Called before a frame draws, it keeps the driver from drawing
// into a window that is gone: asked for the size of one, it would take
// whatever its variables held.
bool PlCheckWatchedWindow();
