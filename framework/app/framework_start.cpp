#include "framework/app/framework_start.h"

#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "framework/memory/address_reservation.h"
#include "framework/memory/heap.h"
#include "graphics/lib/debug/qv_error.h"
#include "graphics/lib/math/qv_random.h"

int PlFrameworkStart() {
    qvInitErrorTable();
    qvRandomReset();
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
