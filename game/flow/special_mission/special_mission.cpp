/*
 * Drives the wall of doors as a small state machine. One door is opened for the prologue, and
 * closed once the scene's result argument reaches 1. After that a counted pause and a wave take
 * turns: StartWave draws the doors, their timings and the rival's place from the row of the
 * current level, and the wave is over when every drawn door reports closed. The doors are child
 * tasks of the mission, and m_chosen only borrows pointers from m_doors.
 */
#include "game/flow/special_mission/special_mission.h"

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/rank/rank.h"
#include "game/flow/special_mission/mission_door.h"
#include "game/flow/special_mission/special_controller.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_random.h"

namespace {

constexpr int32_t kLevels = 16;
constexpr int32_t kDoorsByLevel[kLevels] = {4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 9, 9, 10, 11, 12};
constexpr int32_t kQuarterTurn = 16384;

// Each pair is max first: a pause of 15 to 30 frames, opening in 15 to 45, a delay of 0 to 30 and
// a hold of 60 to 90. Only the door count differs by level.
constexpr MissionWave Row(int32_t doors) { return {doors, 30, 15, 45, 15, 30, 0, 90, 60}; }

constexpr MissionWave kWaves[kLevels] = {
    Row(kDoorsByLevel[0]),  Row(kDoorsByLevel[1]),  Row(kDoorsByLevel[2]),  Row(kDoorsByLevel[3]),
    Row(kDoorsByLevel[4]),  Row(kDoorsByLevel[5]),  Row(kDoorsByLevel[6]),  Row(kDoorsByLevel[7]),
    Row(kDoorsByLevel[8]),  Row(kDoorsByLevel[9]),  Row(kDoorsByLevel[10]), Row(kDoorsByLevel[11]),
    Row(kDoorsByLevel[12]), Row(kDoorsByLevel[13]), Row(kDoorsByLevel[14]), Row(kDoorsByLevel[15]),
};

// Door 13 during the prologue, and its closing once the mission starts.
constexpr DoorRequest kPrologueOpen{0, 0, 216000, 18204};
constexpr DoorRequest kPrologueClose{1, 0, 0, 136};

}  // namespace

const MissionWave& MissionWaveOf(int32_t level) {
    if (level < 0) level = 0;
    if (level >= kLevels) level = kLevels - 1;
    return kWaves[level];
}

int32_t MissionRandom(int32_t lo, int32_t hi) {
    if (lo == hi) return lo;
    // lo must not exceed hi: with 5 and 2 the count would be -2, which turns into a huge unsigned
    // number.
    return lo + int32_t(qvRandomInt(uint32_t(hi - lo + 1)));
}

TSpecialMission::TSpecialMission(MlTask* parent) : ApTask(parent) {
    for (int32_t i = 0; i < MISSION_DOOR_COUNT; ++i) m_doors[i] = new TMissionDoor(this, i);
    const float resultPos[4] = {0.0f, 65.0f, -200.0f, 1.0f};
    SceneSetTargetPos(resultPos);
}

TSpecialMission* TSpecialMission::Create(TCtrlGenerate* setup) {
    if (setup == nullptr) return nullptr;
    return new TSpecialMission(setup);
}

void TSpecialMission::StartWave() {
    m_counter = 0;
    const MissionWave& wave = MissionWaveOf(RankGetLevel());
    m_interval = MissionRandom(wave.intervalMin, wave.intervalMax);
    m_chosenCount = wave.doors;
    // This is a place in the wave's list, not a door number, so exactly one request carries the
    // rival and the controller.
    const int32_t rivalPick = MissionRandom(0, m_chosenCount - 1);
    for (int32_t i = 0; i < m_chosenCount; ++i) {
        // Doors are drawn with repeats, so one door can fill two places and fewer doors than
        // m_chosenCount may open.
        TMissionDoor* door = m_doors[MissionRandom(0, MISSION_DOOR_COUNT - 1)];
        m_chosen[i] = door;
        DoorRequest request{0, 0, 0, 0};
        // The longest time gives the lowest speed, hence max before min: 16384 / 45 = 364 up to
        // 16384 / 15 = 1092 angle units per frame.
        request.speed = MissionRandom(kQuarterTurn / wave.openTimeMax, kQuarterTurn / wave.openTimeMin);
        request.delay = MissionRandom(wave.delayMin, wave.delayMax);
        request.hold = MissionRandom(wave.holdMin, wave.holdMax);
        const bool rival = i == rivalPick;
        if (door != nullptr) {
            // A door already on its way refuses; the wave goes on.
            door->Open(request, rival ? CCharaMgr::GetPlayerChara(1) : nullptr,
                       rival ? CSpecialController::Get() : nullptr);
        }
    }
}

void TSpecialMission::Main() {
    TMissionDoor* prologueDoor = m_doors[kPrologueDoor];
    switch (m_state) {
        case 0:
            // A door refuses while it is loading, so the request is repeated each frame until it
            // is accepted.
            if (prologueDoor != nullptr && prologueDoor->Open(kPrologueOpen, nullptr, nullptr) != 0) m_state = 1;
            break;
        case 1:
            if (GetSceneResultArg() >= 1) {
                // The door is standing open by now and would refuse flag 0; this request has flag
                // 1 and no hold.
                if (prologueDoor != nullptr) prologueDoor->Open(kPrologueClose, nullptr, nullptr);
                m_state = 2;
            }
            break;
        case 2:
            if (prologueDoor == nullptr || prologueDoor->IsClosed()) {
                m_counter = 0;
                const MissionWave& wave = MissionWaveOf(RankGetLevel());
                m_interval = MissionRandom(wave.intervalMin, wave.intervalMax);
                m_state = 3;
            }
            break;
        case 3:
            // The count must pass the interval: with 15, the wave starts on the 16th call.
            if (++m_counter > m_interval) {
                StartWave();
                m_state = 4;
            }
            break;
        case 4: {
            bool allClosed = true;
            for (int32_t i = 0; i < m_chosenCount; ++i)
                if (m_chosen[i] != nullptr && !m_chosen[i]->IsClosed()) allClosed = false;
            // StartWave has already cleared the counter and drawn the next interval, so state 3
            // can start counting at once.
            if (allClosed) m_state = 3;
            break;
        }
        default:
            break;
    }
}
