/*
 * Runs the framework's start calls in a fixed order, with the frame clock's result deciding
 * success, and its stop calls.
 */
#include "framework/framework_start.h"

#include "framework/clock.h"
#include "framework/debug.h"
#include "framework/heap.h"
#include "graphics/lib/qv_error.h"
#include "graphics/lib/qv_random.h"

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
