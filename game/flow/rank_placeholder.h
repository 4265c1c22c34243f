// Placeholder for the dynamic difficulty until the game flow builds it: the
// level that the life store and the computer players read, 0 until set.
#pragma once

#include <cstdint>

// The current difficulty level (0..15 once the game adjusts it).
int32_t RankGetLevel();
// Sets the level, unchecked.
void RankSetLevel(int32_t level);
