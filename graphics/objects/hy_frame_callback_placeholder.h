// Stands in for the draw commands' frame-callback table until it is built.
#pragma once

// Builds the (empty) free list.
void HyFrameCallbackInit();
// Clears the table.
void HyFrameCallbackClear();
