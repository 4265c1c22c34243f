// Placeholder: the difficulty level, 0 until set.
#include "game/flow/rank_placeholder.h"

namespace {

int32_t g_rankLevel = 0;

}  // namespace

int32_t RankGetLevel() { return g_rankLevel; }
void RankSetLevel(int32_t level) { g_rankLevel = level; }
