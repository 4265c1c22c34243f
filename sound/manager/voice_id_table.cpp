/*
 * Expands a short list of id ranges into a sorted table at compile time and answers look-ups from
 * a spoken line's id to its file index. Build turns kGroups into kRows, and two static assertions
 * stop compilation if the row count or the id order is off. At run time the table is constant, so
 * look-ups need no set-up call and no lock. The search relies on ascending ids; the file indices
 * do not ascend across the whole table, so it cannot be searched by file the same way.
 */
#include "sound/manager/voice_id_table.h"

#include <array>
#include <cstddef>

namespace {

// A run of rows: ids and file indices ascend together from the first of
// each range, one apart, and the run's last row takes the range's last id
// and file, so both ends of every range are rows of the table.
struct Group {
    int32_t firstId, lastId;
    int32_t rows;
    int32_t firstFile, lastFile;
};

constexpr Group kGroups[] = {
    {100001, 100138, 66, 0, 66},       {110000, 110097, 51, 82, 132},
    {120001, 120005, 5, 133, 137},     {200000, 200502, 71, 138, 210},
    {210000, 210097, 51, 211, 261},    {211000, 211097, 14, 262, 275},
    {220001, 220051, 51, 276, 336},    {221001, 221008, 8, 337, 344},
    {300001, 300147, 66, 345, 415},    {310000, 310097, 51, 416, 466},
    {320001, 320005, 5, 467, 471},     {400000, 400141, 68, 472, 539},
    {410000, 410097, 52, 540, 591},    {420001, 420005, 5, 592, 596},
    {500001, 500140, 65, 597, 663},    {510000, 510097, 51, 664, 714},
    {520001, 520005, 5, 715, 719},     {600001, 600138, 60, 720, 779},
    {610000, 610097, 51, 780, 830},    {620001, 620005, 5, 831, 835},
    {710000, 710097, 14, 836, 849},    {720001, 720005, 5, 850, 854},
    {810000, 810097, 14, 855, 868},    {820001, 820005, 5, 869, 873},
    {910003, 910116, 66, 874, 942},    {911009, 911009, 1, 943, 943},
    {912009, 912009, 1, 944, 944},     {913009, 913009, 1, 945, 945},
    {920006, 920024, 3, 946, 948},     {921006, 921008, 3, 950, 952},
    {940079, 940079, 1, 953, 953},     {980010, 980104, 95, 954, 1048},
    {1010000, 1010097, 8, 69, 76},     {1020001, 1020005, 5, 77, 81},
};

constexpr std::array<SoundVoiceIdRow, kSoundVoiceIdRows> Build() {
    std::array<SoundVoiceIdRow, kSoundVoiceIdRows> rows{};
    int32_t n = 0;
    for (const Group& g : kGroups) {
        for (int32_t i = 0; i < g.rows; ++i) {
            // The range {920006, 920024, 3, 946, 948} gives 920006 with 946, 920007 with 947 and,
            // as its last row, 920024 with 948. In a one-row range the first row is also the last.
            const bool last = i == g.rows - 1;
            rows[std::size_t(n++)] = {last ? g.lastId : g.firstId + i, last ? g.lastFile : g.firstFile + i};
        }
    }
    return rows;
}

constexpr int32_t CountRows() {
    int32_t n = 0;
    for (const Group& g : kGroups) n += g.rows;
    return n;
}
// With fewer rows the tail of the table would stay zero; with more, Build would run past the
// array.
static_assert(CountRows() == kSoundVoiceIdRows);

constexpr std::array<SoundVoiceIdRow, kSoundVoiceIdRows> kRows = Build();

constexpr bool Ascending() {
    for (std::size_t i = 1; i < kRows.size(); ++i) {
        if (kRows[i].id <= kRows[i - 1].id) return false;
    }
    return true;
}
static_assert(Ascending());

}  // namespace

const SoundVoiceIdRow* SoundVoiceIdTable() { return kRows.data(); }

int32_t SoundVoiceFileOfId(int32_t id) {
    // 1023 rows need at most ten probes, the first at index 511.
    int32_t low = 0, high = kSoundVoiceIdRows - 1;
    while (low <= high) {
        const int32_t mid = low + (high - low) / 2;
        if (kRows[std::size_t(mid)].id == id) return kRows[std::size_t(mid)].file;
        if (kRows[std::size_t(mid)].id < id) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return -1;
}
