// The object layer's error hook, called at failure and not-implemented sites.
#pragma once

#include <cstdint>

// Has no effect; failures reach callers through return values.
void HyErrorHook(int32_t level = 0, int32_t code = 0);
