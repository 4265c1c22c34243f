// The rolling-drum timetables and the dispenser's step.
#include "game/gimmick/drum/gim_drum_dispenser.h"

#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/drum/gim_drum_roller.h"
#include "game/gimmick/mgr/gimmick_mgr.h"

namespace {

// Releases rolling drums against a countdown. Choose picks one of four timetables by level, counts
// its rows and starts at the first; until then Step does nothing. Step compares the remaining time
// with the current row and, when it is due, registers one roller and moves on. The index only goes
// forward, so rows must be in falling order of seconds and end with -1.
constexpr int32_t SpawnKind(int32_t kind) { return GIM_DRUM_KIND_CODE + kind; }

// Levels 0-8; 9-11 change the third entry, 12-14 also the fifth, 15 also the first.
constexpr GimDrumSpawn kSpawnLow[GIM_DRUM_SPAWN_ENTRIES + 1] = {
    {30, SpawnKind(8)}, {29, SpawnKind(9)}, {24, SpawnKind(10)}, {23, SpawnKind(11)}, {22, SpawnKind(13)},
    {21, SpawnKind(1)}, {15, SpawnKind(17)}, {12, SpawnKind(20)}, {10, SpawnKind(0)}, {7, SpawnKind(9)}, {-1, 0}};
constexpr GimDrumSpawn kSpawnMiddle[GIM_DRUM_SPAWN_ENTRIES + 1] = {
    {30, SpawnKind(8)}, {29, SpawnKind(9)}, {24, SpawnKind(1)}, {23, SpawnKind(11)}, {22, SpawnKind(13)},
    {21, SpawnKind(1)}, {15, SpawnKind(17)}, {12, SpawnKind(20)}, {10, SpawnKind(0)}, {7, SpawnKind(9)}, {-1, 0}};
constexpr GimDrumSpawn kSpawnHigh[GIM_DRUM_SPAWN_ENTRIES + 1] = {
    {30, SpawnKind(8)}, {29, SpawnKind(9)}, {24, SpawnKind(1)}, {23, SpawnKind(11)}, {22, SpawnKind(1)},
    {21, SpawnKind(1)}, {15, SpawnKind(17)}, {12, SpawnKind(20)}, {10, SpawnKind(0)}, {7, SpawnKind(9)}, {-1, 0}};
constexpr GimDrumSpawn kSpawnTop[GIM_DRUM_SPAWN_ENTRIES + 1] = {
    {30, SpawnKind(0)}, {29, SpawnKind(9)}, {24, SpawnKind(1)}, {23, SpawnKind(11)}, {22, SpawnKind(1)},
    {21, SpawnKind(1)}, {15, SpawnKind(17)}, {12, SpawnKind(20)}, {10, SpawnKind(0)}, {7, SpawnKind(9)}, {-1, 0}};

int32_t SpawnEntriesOf(const GimDrumSpawn* table) {
    int32_t n = 0;
    while (table[n].seconds != -1) ++n;
    return n;
}

}  // namespace

const GimDrumSpawn* GimDrumSpawnTable(int32_t level) {
    if (level <= 8) return kSpawnLow;
    if (level <= 11) return kSpawnMiddle;
    if (level <= 14) return kSpawnHigh;
    return kSpawnTop;
}

// Codes outside the roller kinds become -1, which Step takes as a reason not to spawn.
int32_t GimDrumKindOfCode(int32_t code) {
    const int32_t kind = code - GIM_DRUM_KIND_CODE;
    return kind >= 0 && kind < GIM_DRUM_ROLLER_KINDS ? kind : -1;
}

void GimDrumDispenser::Choose(int32_t level) {
    m_table = GimDrumSpawnTable(level);
    m_count = SpawnEntriesOf(m_table);
    m_index = 0;
}

void GimDrumDispenser::Step(CGimBase* drum, int32_t rollerModel, int32_t collider) {
    if (GameTimerIsRunning() == 0 || m_table == nullptr || m_index >= m_count) return;
    const GimDrumSpawn& entry = m_table[m_index];
    // The time is cut to whole seconds and must be below the entry: 30 is not yet due at 1800 but
    // is at 1799, which gives 29. A countdown first seen at 20 seconds releases the six earlier
    // rows one call at a time.
    if (int32_t(GameTimerGetRemain() / 60.0f) >= entry.seconds) return;
    const int32_t kind = GimDrumKindOfCode(entry.code);
    // The index does not move here, so a row with a kind out of range would hold back all rows
    // after it.
    if (kind < 0) return;
    const GimDrumRollerRequest request{drum->GetBankNo(), kind, 1, 1.0f, rollerModel, collider};
    auto* roller = new CGimDrumRoller(drum, &request, -1);
    CGimmickMgr::Register(roller);
    ++m_index;
}
