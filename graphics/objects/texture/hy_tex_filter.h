// The layer's fifteen texture filter modes: minification filter and maximum
// anisotropy of each, and the adjustment of a mode to a texture's level
// count (the texture filter switch picks between two variants of modes 1, 6,
// 9 and 12 on textures with levels). The process-wide level-size limit.
#pragma once

#include <cstdint>

struct HyTexFilter {
    uint32_t minFilter;  // GL minification filter
    float anisotropy;
};

// Minification and anisotropy of a mode; any value outside 0 to 14 gives
// NEAREST and 1.0.
HyTexFilter HyTexFilterOf(int32_t mode);
// The mode used on a texture with levelCount levels: the column without
// levels below 2 levels, else the column with levels (the first of two
// values when the texture filter switch is on). Other modes stay as they are.
int32_t HyTexAdjustFilter(int32_t mode, int32_t levelCount);

// Levels whose one-slice size exceeds the limit, other than the last, are
// dropped at upload; 0 (the start value) turns the limit off.
void HyTexSetLevelSizeLimit(uint32_t bytes);
uint32_t HyTexGetLevelSizeLimit();
