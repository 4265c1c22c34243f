// The rank tables' pairs.
#include "game/gimmick/factory_arm/gim_rank_pair.h"

#include "game/flow/rank/rank.h"
#include "graphics/lib/math/qv_random.h"

// Turns the rank level into a table row and a pair into a value. A level of -1 gives row 0 and a
// level of 20 gives row 15.
int32_t GimRankRow() {
    const int32_t level = RankGetLevel();
    return level < 0 ? 0 : level >= GIM_RANK_ROWS ? GIM_RANK_ROWS - 1 : level;
}

int32_t GimRankPairInt(const GimRankPair& p) {
    // An equal pair returns without using up a random number.
    if (p.high == p.low) return p.high;
    return p.low + int32_t(qvRandomInt(uint32_t(p.high - p.low + 1)));
}

float GimRankPairFloat(const GimRankPair& p) {
    if (p.high == p.low) return float(p.high);
    return float(p.low) + qvRandomFloat(float(p.high - p.low));
}
