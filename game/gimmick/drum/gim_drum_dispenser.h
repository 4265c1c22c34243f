// The rolling-drum timetable: by the difficulty level, entries of {seconds,
// kind code}; while the game timer runs, each entry whose seconds the
// remaining time has dropped below sends one rolling drum, one per frame.
#pragma once

#include <cstdint>

class CGimBase;

struct GimDrumSpawn {
    int32_t seconds;
    int32_t code;  // 82 + roller kind; any other code names no kind
};

inline constexpr int32_t GIM_DRUM_SPAWN_ENTRIES = 10;
inline constexpr int32_t GIM_DRUM_RANK_LEVELS = 16;
inline constexpr int32_t GIM_DRUM_KIND_CODE = 82;

// The table of a difficulty level (levels outside 0..15 take the nearest).
const GimDrumSpawn* GimDrumSpawnTable(int32_t level);
// The roller kind of a code, or -1.
int32_t GimDrumKindOfCode(int32_t code);

class GimDrumDispenser {
public:
    // The table of the current difficulty level.
    void Choose(int32_t level);
    // One frame: at most one roller under the drum, registered. An entry
    // whose code names no kind holds the timetable where it is.
    void Step(CGimBase* drum, int32_t rollerModel, int32_t collider);
    // Test hook: another timetable (the caller keeps it alive).
    void SetTable(const GimDrumSpawn* table, int32_t count) {
        m_table = table;
        m_count = count;
        m_index = 0;
    }

    int32_t GetIndex() const { return m_index; }
    int32_t GetCount() const { return m_count; }
    const GimDrumSpawn* GetTable() const { return m_table; }

private:
    const GimDrumSpawn* m_table = nullptr;
    int32_t m_count = 0;
    int32_t m_index = 0;
};
