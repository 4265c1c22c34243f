// Stands in for the object layer's draw contexts until they are built: no
// context holds packets, so the system start, clear and per-frame reset have
// nothing to do.
#include "graphics/objects/hy_draw_context_placeholder.h"

int HyDrawContextSystemInit() { return 1; }

void HyDrawContextSystemClear() {}

void HyDrawContextResetAll() {}
