// The special mission of the ship stage: a wall of twenty double doors.
// Door 13 stands open while the prologue runs and closes once the mission
// starts; then, wave after wave at random intervals, a number of doors set
// by the difficulty level swing open for a moment, and behind one of them
// the rival (player slot 1's character, driven by the special controller)
// steps out.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/flow/special_mission/door_layout.h"

class TCtrlGenerate;
class TMissionDoor;

// One row of the wave table (frames; "max" before "min").
struct MissionWave {
    int32_t doors;
    int32_t intervalMax, intervalMin;
    int32_t openTimeMax, openTimeMin;
    int32_t delayMax, delayMin;
    int32_t holdMax, holdMin;
};

// The row of difficulty level 0..15 (clamped).
const MissionWave& MissionWaveOf(int32_t level);
// lo + qvRandomInt(hi - lo + 1), or lo when they are equal.
int32_t MissionRandom(int32_t lo, int32_t hi);

class TSpecialMission : public ApTask {
public:
    static constexpr int32_t kPrologueDoor = 13;

    // The doors in index order; the scene's result position (0, 65, -200).
    explicit TSpecialMission(MlTask* parent);
    // The mission's start hook: the task under the set-up task; null
    // without one or when allocation fails.
    static TSpecialMission* Create(TCtrlGenerate* setup);

    void Main() override;

    int32_t GetState() const { return m_state; }
    TMissionDoor* GetDoor(int32_t i) const { return i >= 0 && i < MISSION_DOOR_COUNT ? m_doors[i] : nullptr; }
    int32_t GetChosenCount() const { return m_chosenCount; }
    TMissionDoor* GetChosen(int32_t i) const { return i >= 0 && i < m_chosenCount ? m_chosen[i] : nullptr; }
    int32_t GetInterval() const { return m_interval; }
    int32_t GetCounter() const { return m_counter; }

private:
    void StartWave();

    int32_t m_state = 0;
    TMissionDoor* m_doors[MISSION_DOOR_COUNT] = {};
    TMissionDoor* m_chosen[MISSION_DOOR_COUNT] = {};
    int32_t m_chosenCount = 0;
    int32_t m_counter = 0;
    int32_t m_interval = 0;
};
