// The window's picture was lost or laid out anew (exposed, mapped, resized):
// set by the application's event drain, taken by whoever draws the frame so
// that such a frame is drawn and shown again even when nothing in it changed.
#pragma once

#include <cstdint>

void PlWindowMarkExposed();
// 1 when marked since the last take; clears the mark.
int32_t PlWindowTakeExposed();
