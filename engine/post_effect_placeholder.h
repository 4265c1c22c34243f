// Stands in for the post-effect manager until it is built: the filter switch
// and the glare word are off (tests may set them), so the "Game" pass is the
// output pass.
#pragma once

#include <cstdint>

// 11 when the filter switch is on; else 8 when glare is on; else 4.
int32_t PostEffect_ComputeOutputPass();
// Test hook: filter switch (nonzero on) and glare word (-1 off).
void PostEffectPlaceholderSet(int32_t filterSwitch, int32_t glareWord);
