// Stands in for the draw commands' frame-callback table until it is built:
// nothing registers callbacks yet.
#include "graphics/objects/hy_frame_callback_placeholder.h"

void HyFrameCallbackInit() {}

void HyFrameCallbackClear() {}
