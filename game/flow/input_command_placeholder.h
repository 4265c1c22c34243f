// Placeholder for the hidden input-command detector until it lands: the
// enabled and activated flags of commands 0 to 2, without the detector.
#pragma once

#include <cstdint>

// n in 0..2: enabled[n] = v, 1; else 0.
int32_t InputCommandSetEnabled(int32_t n, int32_t v);
// n in 0..2: activated[n]; else 0.
int32_t InputCommandIsActivated(int32_t n);
int32_t InputCommandClearAll();
// n in 0..2, enabled and not yet activated: activated, 1; else 0.
int32_t InputCommandActivate(int32_t n);
