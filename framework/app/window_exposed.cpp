/*
 * Keeps a one-shot flag: several marks before a take count as one.
 */
#include "framework/app/window_exposed.h"

namespace {

int32_t g_windowExposed = 0;

}  // namespace

void PlWindowMarkExposed() { g_windowExposed = 1; }

int32_t PlWindowTakeExposed() {
    const int32_t exposed = g_windowExposed;
    g_windowExposed = 0;
    return exposed;
}
