// Stand-ins by family, one line per id.
#include "effects/modules/module_pending_placeholder.h"

// Ribbon trail
LCK_MODULE_PENDING(LckModMPBE102, 102, "MPBE")
// Animated corner quad
LCK_MODULE_PENDING(LckModMPBE611, 611, "MPBE")
// Billboard and trail
LCK_MODULE_PENDING(LckModMBBT120, 120, "MBBT")
LCK_MODULE_PENDING(LckModMBBT122, 122, "MBBT")
LCK_MODULE_PENDING(LckModMBGC607, 607, "MBGC")
// Jittered strip
LCK_MODULE_PENDING(LckModMTHU600, 600, "MTHU")
