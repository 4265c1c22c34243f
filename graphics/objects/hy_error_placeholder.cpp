// Stands in for the object layer's error unit until it is built.
#include "graphics/objects/hy_error_placeholder.h"

void HyErrorHook(int32_t, int32_t) {}
