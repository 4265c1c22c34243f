/*
 * Keeps an enabled and an activated flag for each command number. A command can be activated only
 * while enabled, and only once until InputCommandClearAll; numbers out of range answer 0.
 */
#include "game/flow/input_command/input_command.h"

namespace {

int32_t g_inputCommandEnabled[INPUT_COMMAND_COUNT] = {};
int32_t g_inputCommandActivated[INPUT_COMMAND_COUNT] = {};

bool InputCommandValid(int32_t n) { return n >= 0 && n < INPUT_COMMAND_COUNT; }

}  // namespace

int32_t InputCommandSetEnabled(int32_t n, int32_t enabled) {
    if (!InputCommandValid(n)) return 0;
    g_inputCommandEnabled[n] = enabled;
    return 1;
}

int32_t InputCommandIsEnabled(int32_t n) { return InputCommandValid(n) ? g_inputCommandEnabled[n] : 0; }

int32_t InputCommandIsActivated(int32_t n) { return InputCommandValid(n) ? g_inputCommandActivated[n] : 0; }

int32_t InputCommandClearAll() {
    for (int32_t& a : g_inputCommandActivated) a = 0;
    return 1;
}

int32_t InputCommandActivate(int32_t n) {
    // Returns 1 only to the call that sets the flag. Disabling a command later does not withdraw
    // its activation.
    if (!InputCommandValid(n) || g_inputCommandEnabled[n] == 0 || g_inputCommandActivated[n] != 0) return 0;
    g_inputCommandActivated[n] = 1;
    return 1;
}
