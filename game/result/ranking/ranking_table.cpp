/*
 * Reads, searches and updates the ranking tables held in the backup record. Each public call
 * fetches the record anew and checks it together with its arguments before touching a table. The
 * find and insert calls then hand the table, its length and its direction to the shared helpers,
 * so times and scores differ there only by one flag and a count. Insert works on a local copy and
 * changes the record only once the entry has a place.
 */
#include "game/result/ranking/ranking_table.h"

#include "board/backup/backup_mgr.h"

namespace {

bool RowValid(int32_t row) { return row >= 0 && row < RANKING_GROUP_ROWS; }

// The rank order: ascending (times) or descending (scores).
bool Before(int32_t a, int32_t b, bool ascending) { return ascending ? a < b : a > b; }

// The first position a value takes in the stored order, or -1.
int32_t FindPosition(const SRankEntry* table, int32_t count, int32_t value, bool ascending) {
    // A stored value equal to the new one ends the search, so among scores 900, 500, 500 a new 500
    // takes position 1.
    for (int32_t p = 0; p < count; ++p) {
        if (!Before(table[p].m_Value, value, ascending)) return p;
    }
    return -1;
}

// Sorts a copy of the table (stable bubble sort, each pass from the end),
// places the entry at its position, the rest moved down, and writes the
// copy back; 0 without writing when it does not rank.
int Insert(SRankEntry* table, int32_t count, const SRankEntry& entry, bool ascending) {
    // Sized for the longer table; the three-entry rows use only its start, so count must not
    // exceed RANKING_TOP_COUNT.
    SRankEntry local[RANKING_TOP_COUNT];
    for (int32_t i = 0; i < count; ++i) local[i] = table[i];
    for (int32_t pass = 0; pass < count - 1; ++pass) {
        for (int32_t j = count - 2; j >= pass; --j) {
            if (Before(local[j + 1].m_Value, local[j].m_Value, ascending)) {
                const SRankEntry t = local[j];
                local[j] = local[j + 1];
                local[j + 1] = t;
            }
        }
    }
    const int32_t p = FindPosition(local, count, entry.m_Value, ascending);
    if (p < 0) return 0;
    // Shifts from the end so that no entry is overwritten before it is copied, and the last one
    // drops out. Inserting score 200 into 300, 200, 100 gives p = 1 and leaves 300, the new 200,
    // the old 200.
    for (int32_t i = count - 1; i > p; --i) local[i] = local[i - 1];
    local[p] = entry;
    for (int32_t i = 0; i < count; ++i) table[i] = local[i];
    CBackupMgr::MarkRankingDirty();
    return 1;
}

}  // namespace

int RankingGetTopEntry(SRankEntry* out, int32_t index) {
    RankingRecord* r = CBackupMgr::GetRanking();
    if (r == nullptr || out == nullptr || index < 0 || index >= RANKING_TOP_COUNT) return 0;
    *out = r->timeTable[index];
    return 1;
}

int RankingGetGroupEntry(SRankEntry* out, int32_t row, int32_t column) {
    RankingRecord* r = CBackupMgr::GetRanking();
    if (r == nullptr || out == nullptr || !RowValid(row) || column < 0 || column >= RANKING_GROUP_COUNT) return 0;
    *out = r->rows[row].entries[column];
    return 1;
}

int RankingFindTopPosition(int32_t value, int32_t* position) {
    RankingRecord* r = CBackupMgr::GetRanking();
    if (r == nullptr) return 0;
    // Searches the order as stored, without the sort that Insert does first.
    const int32_t p = FindPosition(r->timeTable, RANKING_TOP_COUNT, value, true);
    if (p < 0) return 0;
    if (position != nullptr) *position = p;
    return 1;
}

int RankingFindGroupPosition(int32_t row, int32_t value, int32_t* position) {
    RankingRecord* r = CBackupMgr::GetRanking();
    if (r == nullptr || !RowValid(row)) return 0;
    const int32_t p = FindPosition(r->rows[row].entries, RANKING_GROUP_COUNT, value, false);
    if (p < 0) return 0;
    if (position != nullptr) *position = p;
    return 1;
}

int RankingInsertTop(const SRankEntry* entry) {
    RankingRecord* r = CBackupMgr::GetRanking();
    if (r == nullptr || entry == nullptr) return 0;
    return Insert(r->timeTable, RANKING_TOP_COUNT, *entry, true);
}

int RankingInsertGroup(int32_t row, const SRankEntry* entry) {
    RankingRecord* r = CBackupMgr::GetRanking();
    if (r == nullptr || entry == nullptr || !RowValid(row)) return 0;
    return Insert(r->rows[row].entries, RANKING_GROUP_COUNT, *entry, false);
}
