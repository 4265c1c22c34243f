// The game-state bytes of the status areas: mission points, the match, the
// battle flags and the settings they lean on.
#include <algorithm>

#include "board/backup/backup_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_data/game_data.h"
#include "game/stage/scene/scene_table.h"

int32_t GameDataGetStatus(int32_t n, int32_t slot) {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    if (block == nullptr || n < 0 || n >= PLAYER_STATUS_SIZE || slot < 0 || slot > 1) return 0;
    // The byte is read as signed, so a stored 200 comes back as -56. Values meant to survive a
    // write and a read must lie in -128..127.
    return int8_t(block->slot[slot].status.byte[n]);
}

// Only the low byte is stored, so 300 is written as 44.
void GameDataSetStatus(int32_t n, int32_t value) {
    const uint8_t byte = uint8_t(value);
    PlayerSync::WriteStatus(&byte, n, 1, 0);
}

int32_t GameDataGetMissionPoints() { return GameDataGetStatus(GAME_STATUS_MISSION_POINTS); }

int32_t GameDataGetSetting19() { return CBackupMgr::GetMaxMissionPoint(); }

void GameDataSetMissionPoints(int32_t n) { GameDataSetStatus(GAME_STATUS_MISSION_POINTS, n); }

int32_t GameDataAddMissionPoints(int32_t delta) {
    // The sum is made in 64 bits so that a large delta cannot overflow before it is clamped.
    const int64_t wanted = int64_t(GameDataGetMissionPoints()) + delta;
    // A negative setting is raised to 0, because std::clamp needs its upper bound not below its
    // lower one. With a maximum of 5, 4 points and a delta of 3 give 7, which is stored as 5 and
    // answered with 0.
    const int64_t points = std::clamp<int64_t>(wanted, 0, std::max(GameDataGetSetting19(), 0));
    GameDataSetMissionPoints(int32_t(points));
    return points == wanted ? 1 : 0;
}

int32_t GameDataGetBattleNumber() { return GameDataGetStatus(GAME_STATUS_BATTLE_NUMBER); }

void GameDataAddBattleNumber(int32_t delta) {
    GameDataSetStatus(GAME_STATUS_BATTLE_NUMBER, GameDataGetBattleNumber() + delta);
}

void GameDataResetMatch() {
    GameDataSetStatus(GAME_STATUS_BATTLE_NUMBER, 1);
    GameDataSetStatus(GAME_STATUS_WINS_0, 0);
    GameDataSetStatus(GAME_STATUS_WINS_1, 0);
}

int32_t GameDataGetWinsNeeded() {
    return GameDataGetStatus(GAME_STATUS_PLAY_MODE) == 2 ? 1 : CBackupMgr::GetMatchCount();
}

int32_t GameDataIsMatchDecided() {
    const int32_t needed = GameDataGetWinsNeeded();
    // Tests for equality, not for at least: with 2 wins needed, a count of 3 would not decide the
    // match. The counts therefore have to be checked as they rise one by one.
    return GameDataGetStatus(GAME_STATUS_WINS_0) == needed ||
                   GameDataGetStatus(GAME_STATUS_WINS_1) == needed
               ? 1
               : 0;
}

// n is only tested against its range and not stored. Without a synchronisation block the play mode
// reads as 0, which looks like story play, but the challenge byte also reads as 0 and so the
// answer is still 0.
int32_t GameDataFlag45Allowed(int32_t n) {
    return GameDataGetStatus(GAME_STATUS_PLAY_MODE) == 0 &&
                   GameDataGetStatus(GAME_STATUS_CHALLENGE) != 0 &&
                   GameDataGetStatus(GAME_STATUS_BLOCK_FLAGS) == 0 && n >= 4 && n <= 17 &&
                   SceneIsSpecialKind(GetSceneNo()) == 0
               ? 1
               : 0;
}

namespace {

// The points are only looked at here, not spent.
bool GameDataMayChallenge() {
    return GameDataGetStatus(GAME_STATUS_CHALLENGE) != 0 && GameDataGetMissionPoints() > 0;
}

}  // namespace

int32_t GameDataSetFlag4(int32_t v) {
    // Clearing needs no permission, so the ready flag can be taken back even after the points have
    // run out or challenges are off.
    if (v == 0) {
        GameDataSetStatus(GAME_STATUS_BATTLE_READY, 0);
        return 1;
    }
    if (!GameDataMayChallenge()) return 0;
    GameDataSetStatus(GAME_STATUS_BATTLE_READY, v);
    return 1;
}

int32_t GameDataSetFlags45(int32_t n) {
    // Both tests come before the first write, so the two flags are set together or not at all.
    // GameDataSetFlag4 with 0 later clears only the ready flag; the request flag stays.
    if (GameDataFlag45Allowed(n) == 0 || !GameDataMayChallenge()) return 0;
    GameDataSetStatus(GAME_STATUS_BATTLE_READY, 1);
    GameDataSetStatus(GAME_STATUS_BATTLE_REQUEST, 1);
    return 1;
}

int32_t GameDataIsNetworkEventMode() {
    return CBackupMgr::GetCommunicationMode() == 1 ? CBackupMgr::GetOperationMode() : 0;
}
