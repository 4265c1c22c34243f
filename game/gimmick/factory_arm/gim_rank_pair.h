// The {high, low} pairs of the gimmicks' rank tables and the clamp of the
// difficulty level to the tables' 16 rows.
#pragma once

#include <cstdint>

struct GimRankPair {
    int32_t high, low;
};

inline constexpr int32_t GIM_RANK_ROWS = 16;

// The current rank level kept within 0..15.
int32_t GimRankRow();
// high when high = low, else low + qvRandomInt(high - low + 1).
int32_t GimRankPairInt(const GimRankPair& p);
// float(high) when equal, else float(low) + qvRandomFloat(high - low).
float GimRankPairFloat(const GimRankPair& p);
