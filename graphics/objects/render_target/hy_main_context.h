// The switch between the main window's GL context and pbuffer contexts.
#pragma once

class HyPbufferContext;

// Makes the main window's context current again when a pbuffer context (or
// none) is current and forgets the current pbuffer object; 1. Nothing while
// the graphics system is down.
int HyRestoreMainContext();
// Makes the pbuffer object's context current (after returning to the main
// context); nothing when it is current already. 1, or 0 when it has no
// pbuffer or context or the switch fails.
int HyMakePbufferCurrent(HyPbufferContext* pbuffer);
// The pbuffer object whose context is current, null for the main context.
HyPbufferContext* HyGetCurrentPbuffer();
