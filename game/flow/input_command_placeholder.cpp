// Placeholder: the hidden input commands' flags.
#include "game/flow/input_command_placeholder.h"

namespace {
constexpr int32_t kCommands = 3;
int32_t g_enabled[kCommands] = {};
int32_t g_activated[kCommands] = {};
bool Valid(int32_t n) { return n >= 0 && n < kCommands; }
}  // namespace

int32_t InputCommandSetEnabled(int32_t n, int32_t v) {
    if (!Valid(n)) return 0;
    // v is kept as given and any nonzero value counts as enabled; the activated flag is left
    // alone.
    g_enabled[n] = v;
    return 1;
}

int32_t InputCommandIsActivated(int32_t n) { return Valid(n) ? g_activated[n] : 0; }

int32_t InputCommandClearAll() {
    // The enabled flags stay, so an enabled command can be activated again.
    for (int32_t& a : g_activated) a = 0;
    return 1;
}

int32_t InputCommandActivate(int32_t n) {
    // Valid comes first because it guards both array reads.
    if (!Valid(n) || g_enabled[n] == 0 || g_activated[n] != 0) return 0;
    g_activated[n] = 1;
    return 1;
}
