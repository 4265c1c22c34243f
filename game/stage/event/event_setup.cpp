#include "game/stage/event/event_setup.h"

namespace {

SEventSetup g_lastSetup = {nullptr, 0, 0, 0, 0, -1, 0};

}  // namespace

const SEventSetup& EventSetupGetLast() { return g_lastSetup; }

void EventSetupSetLast(const SEventSetup& setup) {
    g_lastSetup = setup;
    // The caller's matrix need not outlive the call.
    g_lastSetup.placement = nullptr;
}
