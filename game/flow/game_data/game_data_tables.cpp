// The constant switches, the mission and stage-music tables, the stage music,
// the random stage, the last-stage word, the result codes of the character
// slots and the aim record.
#include "framework/core/debug.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/flow/game_data/game_data.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_random.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kMissions = 8;
constexpr int32_t kRivalRows = 9;
// Indexed by mission, and each stage 0..7 appears once: mission 3, for example, is played on stage
// 6.
constexpr int32_t kMissionStage[kMissions] = {0, 2, 1, 6, 4, 3, 7, 5};
constexpr int32_t kMissionRivalRow0[kMissions] = {1, 2, 4, 6, 3, 5, 0, 7};
// The array's length sets the range of valid stage numbers through kStageBgmCount, so a new stage
// needs only a new entry here. Pieces 25 and 20 each serve two stages.
constexpr int32_t kStageBgm[] = {25, 22, 19, 26, 23, 21, 20, 24, 25, 20, 3};
constexpr int32_t kStageBgmCount = int32_t(sizeof kStageBgm / sizeof kStageBgm[0]);
constexpr float kStageBgmVolume = 0.8f;
constexpr int32_t kRandomStages = 8;
constexpr int32_t kRandomRedraws = 99;

int32_t g_lastStage = -1;
GameAimRecord g_aimRecord[2] = {};

// Versus: the code of a slot by the outcome byte.
int32_t VersusCode(int32_t outcome, bool slot0) {
    // The losing side gets 2 once the match is decided and 1 while battles remain, so the win
    // counts must be up to date before this is asked.
    const int32_t loser = GameDataIsMatchDecided() != 0 ? 2 : 1;
    // Outcomes 1 and 2 mirror each other between the slots, as do 3 and 4. Outcome 5 gives both
    // slots the losing code.
    switch (outcome) {
        case 1:
            return slot0 ? 5 : loser;
        case 2:
            return slot0 ? loser : 5;
        case 3:
            return slot0 ? 5 : 3;
        case 4:
            return slot0 ? 3 : 5;
        case 5:
            return loser;
        default:
            return 4;
    }
}

// Story: the code of a slot by the scene result and its condition. Result 0
// comes with the clear check's condition, result 1 with the fail check's.
int32_t StoryCode(bool slot0) {
    // A cleared scene gives slot 0 the code 5 and the other slot a code by condition; a failed one
    // turns this round. Clear condition 3 gives 5 and 1, fail condition 6 gives 4 and 5.
    // Conditions in none of the groups fall through to 4 for both slots.
    const int32_t result = SceneGetResult();
    if (result == SCENE_RESULT_CLEARED) {
        const int32_t c = SceneGetClearCondition();
        if ((c >= 1 && c <= 5) || c == 10) return slot0 ? 5 : 1;
        if (c == 11 || c == 12) return slot0 ? 5 : 4;
        if ((c >= 6 && c <= 9) || c == 13 || c == 14) return slot0 ? 5 : 3;
    } else if (result == SCENE_RESULT_FAILED) {
        const int32_t c = SceneGetFailCondition();
        if (c == 1 || c == 2 || c == 7) return slot0 ? 1 : 5;
        if (c == 6) return slot0 ? 4 : 5;
        if (c == 3 || c == 4 || c == 5 || c == 8) return slot0 ? 3 : 5;
    }
    return 4;
}

// The music of the current play: the stage's in versus play; in story by the
// mission.
int32_t StageBgmOfPlay() {
    // Looked up first because story play falls back on it too, when neither the scene flag nor the
    // scene kind names a piece.
    const int32_t stage = GameDataGetStageBgm(GameDataGetStatus(GAME_STATUS_STAGE));
    if (GameDataGetStatus(GAME_STATUS_PLAY_MODE) != 0) return stage;
    // The flag is tested before the kind, so a flagged scene of kind 8 gets piece 7 and not 8.
    if ((SceneGetFlags(GetSceneNo()) & 1) != 0) return 7;
    switch (SceneGetKind()) {
        case 7:
            return 11;
        case 8:
        case 9:
            return 8;
        case 10:
            return 9;
        default:
            return stage;
    }
}

}  // namespace

int32_t GameDataGetLinkPlayMode(int32_t slot) {
    const int32_t outcome = GameDataGetStatus(GAME_STATUS_OUTCOME);
    // With no outcome yet, or no synchronisation block, both slots get 4 whatever the play mode.
    if (outcome == 0) return 4;
    const bool slot0 = slot == 0;
    return GameDataGetStatus(GAME_STATUS_PLAY_MODE) != 0 ? VersusCode(outcome, slot0)
                                                         : StoryCode(slot0);
}

int32_t GameDataGetStageBgm(int32_t stage) {
    return stage >= 0 && stage < kStageBgmCount ? kStageBgm[stage] : -1;
}

int32_t GameDataPlayStageBgm() {
    const int32_t music = StageBgmOfPlay();
    int32_t started = 0;
    int32_t current = -1;
    // A stage without music starts nothing and leaves the current piece playing; the volume below
    // is still set.
    if (music < 0) {
        PlErrorPrintf("[GameData] no music for stage %d", GameDataGetStatus(GAME_STATUS_STAGE));
    } else if (SoundGetCurrentBgm(&current) == 0 || current != music) {
        // Reached only when no piece is playing or a different one is, so music that carries over
        // between battles does not start again from the beginning.
        SoundBgmPlay(music);
        started = 1;
    }
    SoundSetBgmVolume(kStageBgmVolume);
    return started;
}

int32_t GameDataCountScoredScenes(int32_t row, int32_t count) {
    int32_t scored = 0;
    // A count of 5 looks at positions 2, 3 and 4. The second bound keeps the lookup inside the row
    // when count is larger than the row.
    for (int32_t position = 2; position < count && position < SCENE_STEPS; ++position)
        scored += SceneIsFlag1(SceneNoLookup(row, position)) != 0 ? 1 : 0;
    return scored;
}

int32_t GameDataGetMissionStage(int32_t, int32_t mission) {
    return mission >= 0 && mission < kMissions ? kMissionStage[mission] : -1;
}

int32_t GameDataGetMissionRival(int32_t row, int32_t mission) {
    if (mission < 0 || mission >= kMissions) return -1;
    // Rows outside the range become row 0, and rows 6 to 8 skip the exchange below, so they also
    // read row 0 unchanged.
    if (row < 0 || row >= kRivalRows) row = 0;
    const int32_t rival = kMissionRivalRow0[mission];
    // Rows 1..5 are row 0 with the characters 0 and r exchanged.
    if (row >= 1 && row <= 5) {
        // In row 3, mission 6 has rival 0 in the table and gives 3, while mission 4 has 3 and
        // gives 0. The exchange keeps a row's own number from coming up as its rival.
        if (rival == 0) return row;
        if (rival == row) return 0;
    }
    return rival;
}

int32_t GameDataPickRandomStage(int32_t exclude) {
    int32_t stage = int32_t(qvRandomInt(kRandomStages));
    if (exclude == -1) return stage;
    // The limit makes the loop end even if the generator keeps repeating itself. After 100 draws
    // in all, the excluded stage can still be returned, so callers must not take a different stage
    // for granted.
    for (int32_t redraw = 0; stage == exclude && redraw < kRandomRedraws; ++redraw)
        stage = int32_t(qvRandomInt(kRandomStages));
    return stage;
}

void GameDataSetLastStage(int32_t n) { g_lastStage = n; }
int32_t GameDataGetLastStage() { return g_lastStage; }

int32_t GameDataBothCharactersExist() {
    return CCharaMgr::GetPlayerChara(0) != nullptr && CCharaMgr::GetPlayerChara(1) != nullptr ? 1 : 0;
}

// Hands out the stored record itself, so a write through the pointer is seen by every later
// reader. The pointer stays valid for the whole run.
GameAimRecord* GameDataGetAimRecord(int32_t player) {
    return player == 0 || player == 1 ? &g_aimRecord[player] : nullptr;
}

// This switch and those below return literals and read no state, so they can be asked at any time,
// even before a synchronisation block exists.
int32_t GameDataGetSkipStageEvents() { return 0; }
int32_t GameDataGetFailAtStart() { return 0; }
int32_t GameDataGetCpuRivals() { return 1; }
int32_t GameDataGetManualRival() { return 0; }
int32_t GameDataGetFirstGameEnabled() { return 1; }
float GameDataGetCameraFov() { return 32.9974365234375f; }
int32_t GameDataGetZoomParamA() { return 0; }
int32_t GameDataGetZoomParamB() { return 1; }
int32_t GameDataGetZoomParamC() { return 0; }
int32_t GameDataGetZoomDrawA() { return 0; }
int32_t GameDataGetZoomDrawB() { return 0; }
int32_t GameDataGetCameraWord() { return 0; }
int32_t GameDataGetCameraParamA() { return 0; }
int32_t GameDataGetCameraParamB() { return 0; }
int32_t GameDataGetCameraParamC() { return 0; }
int32_t GameDataGetCameraParamD() { return 0; }
int32_t GameDataGetCameraDebugDraw() { return 0; }
