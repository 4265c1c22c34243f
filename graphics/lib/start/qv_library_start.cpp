/*
 * Performs one-time set-up, with the error table and random generators ready before the framework
 * receives its two callbacks.
 */
#include "graphics/lib/start/qv_library_start.h"

#include "framework/core/debug.h"
#include "framework/file/adx_system.h"
#include "graphics/lib/debug/qv_error.h"
#include "graphics/lib/gl/qv_hooks.h"
#include "graphics/lib/math/qv_random.h"

void qvLibraryStart() {
    qvInitErrorTable();
    qvRandomReset();
    qvSetMessageCallback(PlDebugOutput);
    PlAdxSetIdleCall(qvClearUserHookFlag);
}
