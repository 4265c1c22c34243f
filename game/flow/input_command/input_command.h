// The hidden input commands: flags that the title screen enables and the
// detector sets when a sequence of trigger and pedal presses is recognised;
// the character select reads them. Out-of-range commands answer 0.
#pragma once

#include <cstdint>

constexpr int32_t INPUT_COMMAND_COUNT = 3;

int32_t InputCommandSetEnabled(int32_t n, int32_t enabled);
int32_t InputCommandIsEnabled(int32_t n);
int32_t InputCommandIsActivated(int32_t n);
// Every activated flag cleared; 1.
int32_t InputCommandClearAll();
// An enabled command not yet activated becomes activated: 1; else 0.
int32_t InputCommandActivate(int32_t n);
