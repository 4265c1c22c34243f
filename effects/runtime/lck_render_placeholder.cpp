// Stands in for the effect runtime's draw hook.
#include "effects/runtime/lck_render_placeholder.h"

void LckDrawHookRun(void*) {}
