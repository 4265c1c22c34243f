// Stands in for the deferred primitive lists until they are built: no list
// is ever open.
#include "graphics/objects/hy_prim_list_placeholder.h"

void HyPrimSystemReset() {}
