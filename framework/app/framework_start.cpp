#include "framework/app/framework_start.h"

#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "graphics/lib/debug/qv_error.h"
#include "graphics/lib/math/qv_random.h"

int PlFrameworkStart() {
    qvInitErrorTable();
    qvRandomReset();
    PlDebugInit();
    PlHeapReset();
    return PlFrameClockInit() != 0 ? 1 : 0;
}

int PlFrameworkStop() {
    PlHeapReset();
    PlDebugStop();
    return 1;
}
