// Dynamic difficulty: one level 0..15 that scales the fights. Story play
// starts it from the operator's story difficulty and moves it with the
// player's results; versus play takes it from a table by the versus
// difficulty and the battle, and results leave it alone. -1 before the first
// start.
#pragma once

#include <cstdint>

constexpr int32_t RANK_LEVEL_MAX = 15;
constexpr int32_t RANK_VERSUS_ROWS = 8;

// Both settings read; level = the story start level; adjusting on.
void RankStartStory();
// Both settings read; level = versus row 0; adjusting off.
void RankStartVersus();
// Level = the versus table at the row (clamped to 0..7) and the versus
// setting read at the last start.
void RankSetVersusRow(int32_t row);
// While adjusting: level = clamp(level + delta, 0, 15).
void RankAddLevel(int32_t delta);
// Sets the level, unchecked.
void RankSetLevel(int32_t level);
int32_t RankGetLevel();
void RankModuleCreate();
void RankModuleDestroy();
