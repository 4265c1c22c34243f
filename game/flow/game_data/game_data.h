// The game state that every screen of a game shares, kept as bytes of the
// players' status areas in the synchronisation block (so the link keeps both
// cabinets equal), the helpers on them, the constant game-data switches, the
// mission and stage-music tables, the last-stage word and the aim record.
//
// Reads answer 0 without a synchronisation block; writes go to player slot
// 0's area through the block's status writer. Main thread only.
#pragma once

#include <cstdint>

// Status-area bytes of the game state.
enum : int32_t {
    GAME_STATUS_VERSUS = 1,          // 1 versus, 0 story (2: versus entered from story)
    GAME_STATUS_PLAY_MODE = 2,       // 0 story, 1 versus, 2 one won battle decides
    GAME_STATUS_CHALLENGE = 3,       // versus challenges possible on this cabinet
    GAME_STATUS_BATTLE_READY = 4,    // this cabinet accepts a challenge
    GAME_STATUS_BATTLE_REQUEST = 5,  // this cabinet asks for a battle
    GAME_STATUS_LINK_BATTLE = 6,     // both cabinets in a versus battle
    GAME_STATUS_STAGE = 8,
    GAME_STATUS_CHARACTER = 9,
    GAME_STATUS_COSTUME = 10,
    GAME_STATUS_BATTLE_INDEX = 15,  // versus battle index or story mission number
    GAME_STATUS_WINS_0 = 16,
    GAME_STATUS_WINS_1 = 17,
    GAME_STATUS_BATTLE_NUMBER = 18,  // within the match, from 1
    GAME_STATUS_MISSION_COLUMN = 19,
    GAME_STATUS_MISSION_POINTS = 20,
    GAME_STATUS_BLOCK_FLAGS = 21,  // non-zero: no battle-ready or request flags
    GAME_STATUS_CONTINUE_PAID = 22,
    GAME_STATUS_OUTCOME = 26,  // battle outcome code
};

// The status byte n (signed) of player slot 0 or 1; 0 without a block.
int32_t GameDataGetStatus(int32_t n, int32_t slot = 0);
// Writes the byte into player slot 0's area (and marks it for sending).
void GameDataSetStatus(int32_t n, int32_t value);

// ---- Mission points, battles and the match ----------------------------------------
int32_t GameDataGetMissionPoints();
// The maximum-mission-points setting.
int32_t GameDataGetSetting19();
void GameDataSetMissionPoints(int32_t n);
// Points + delta clamped to 0 .. the maximum, written; 1 when nothing was clamped.
int32_t GameDataAddMissionPoints(int32_t delta);
int32_t GameDataGetBattleNumber();
void GameDataAddBattleNumber(int32_t delta);
// Battle number 1, both win counts 0.
void GameDataResetMatch();
// 1 in play mode 2, else the match-count setting.
int32_t GameDataGetWinsNeeded();
// One of the two win counts equals the wins needed.
int32_t GameDataIsMatchDecided();

// ---- Battle flags (bytes 4 and 5) ------------------------------------------------------
// Story play, challenges possible, not blocked, 4 <= n <= 17, and the
// current scene is not the final mission.
int32_t GameDataFlag45Allowed(int32_t n);
int32_t GameDataSetFlag4(int32_t v);
int32_t GameDataSetFlags45(int32_t n);
// The operation-mode setting when the communication mode is network, else 0.
int32_t GameDataIsNetworkEventMode();

// ---- Results, music and tables -----------------------------------------------------------
// The result code 1..5 of a character slot (slots other than 0 answer as 1):
// the end-of-battle reaction its character chooses.
int32_t GameDataGetLinkPlayMode(int32_t slot);
// Starts the stage's music unless it already plays; music volume 0.8 in
// both cases. 1 when a new piece started.
int32_t GameDataPlayStageBgm();
// The music of stage index 0..10; -1 outside.
int32_t GameDataGetStageBgm(int32_t stage);
// Scenes at positions 2 .. count - 1 of the character's scene row whose
// mission flag bit 1 is set; 0 when count <= 2.
int32_t GameDataCountScoredScenes(int32_t row, int32_t count);
// The stage of mission 0..7 (every character alike); -1 outside.
int32_t GameDataGetMissionStage(int32_t character, int32_t mission);
// The rival of mission 0..7 in row 0..8 (other rows read row 0); -1 for a
// mission outside.
int32_t GameDataGetMissionRival(int32_t row, int32_t mission);
// A stage index 0..7 of the graphics library's random generator, drawn again
// (at most 99 times) while it equals exclude (-1: none).
int32_t GameDataPickRandomStage(int32_t exclude);
void GameDataSetLastStage(int32_t n);
// -1 until set.
int32_t GameDataGetLastStage();
// The characters of player slots 0 and 1 both exist.
int32_t GameDataBothCharactersExist();

// ---- Game-data switches (constant) ---------------------------------------------------------
int32_t GameDataGetSkipStageEvents();
int32_t GameDataGetFailAtStart();
int32_t GameDataGetCpuRivals();
int32_t GameDataGetManualRival();
int32_t GameDataGetFirstGameEnabled();
// The camera's field of view in degrees.
float GameDataGetCameraFov();
int32_t GameDataGetZoomParamA();
int32_t GameDataGetZoomParamB();
int32_t GameDataGetZoomParamC();
int32_t GameDataGetZoomDrawA();
int32_t GameDataGetZoomDrawB();
int32_t GameDataGetCameraWord();
int32_t GameDataGetCameraParamA();
int32_t GameDataGetCameraParamB();
int32_t GameDataGetCameraParamC();
int32_t GameDataGetCameraParamD();
int32_t GameDataGetCameraDebugDraw();

// The per-player aim record: a screen point per player, read by the zoom
// view when the own character is missing.
struct GameAimRecord {
    int16_t x;
    int16_t y;
};
// Player 0 or 1's record; null for another player.
GameAimRecord* GameDataGetAimRecord(int32_t player);
