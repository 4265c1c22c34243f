/*
 * Runs the start steps in a fixed order, debug output first, and on stop resets the heap before
 * debug output ends.
 */
#include "framework/app/framework_start.h"

#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "framework/memory/address_reservation.h"
#include "framework/memory/heap.h"

int PlFrameworkStart() {
    PlDebugInit();
    PlHeapReset();
    PlReservationStart(PL_RESERVATION_MAX);
    return PlFrameClockInit() != 0 ? 1 : 0;
}

int PlFrameworkStop() {
    PlHeapReset();
    PlDebugStop();
    return 1;
}
