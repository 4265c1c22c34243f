// The two ranking tables of the ranking backup record: the ten fastest story
// clear times (smallest first) and the three best scores of each of the six
// character rows (largest first). Every call reaches the record through the
// backup manager; a successful insertion marks it for writing.
#pragma once

#include <cstdint>

#include "board/backup/backup_records.h"

constexpr int32_t RANKING_TOP_COUNT = 10;
constexpr int32_t RANKING_GROUP_ROWS = 6;
constexpr int32_t RANKING_GROUP_COUNT = 3;

// Copies time-table entry index (0..9) out: 1, else 0 and nothing written.
int RankingGetTopEntry(SRankEntry* out, int32_t index);
// Copies entry column (0..2) of row (0..5) out: 1, else 0.
int RankingGetGroupEntry(SRankEntry* out, int32_t row, int32_t column);
// The first stored position whose value is >= value (time) or <= value
// (row): 1 and the position (position may be null), or 0 when it does not
// rank. A row outside 0..5 answers 0.
int RankingFindTopPosition(int32_t value, int32_t* position);
int RankingFindGroupPosition(int32_t row, int32_t value, int32_t* position);
// Inserts into the sorted table (ties rank above the older entry); 1 when
// inserted and marked for writing, 0 when it does not rank (nothing changes).
// A row outside 0..5 answers 0.
int RankingInsertTop(const SRankEntry* entry);
int RankingInsertGroup(int32_t row, const SRankEntry* entry);
