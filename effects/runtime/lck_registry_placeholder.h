// Stands in for the effect runtime's model options until they are built: the
// render-state list for which it prepares standard-shader variants.
#pragma once

#include <cstdint>

// Render-state masks (low half render-mode word, high half option word)
// ending with all ones. Kept (not copied) and answered 1 when the closing
// mask lies within the first 512 entries; otherwise 0, the last list kept.
inline constexpr int32_t kLckShaderStateListMax = 512;
int32_t LckSetShaderStateList(const uint64_t* masks);
const uint64_t* LckGetShaderStateList();
