// The set-up's choice routines: scene, stage and characters decided from the
// game mode and player 0's status area, written back to it, and the list of
// banks the game needs.
#include "game/flow/ctrlgenerate/ctrl_generate.h"

#include "framework/core/debug.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/stage/scene/scene_table.h"

namespace {

// The source tag and lines of the link errors of the stage choice.
constexpr const char* kSetUpSource = "game/ctrlgenerate";
// Handed to FatalError with the source tag as fixed numbers, so they do not follow edits to this
// file.
constexpr int32_t kBothMasterLine = 640;
constexpr int32_t kBothSlaveLine = 647;
constexpr int32_t kBadOpponentLine = 655;

// The stage of each placement-file table row.
constexpr int32_t kStageOfPlacementRow[8] = {0, 9, 1, 2, 3, 7, 6, 4};

constexpr int32_t kVersusCharacters = 8;  // 0..7 can be chosen
constexpr int32_t kCostumes = 2;

// Status bytes are handled as signed: a stored 0xFF reads back as -1, which the tests for values
// below 0 rely on.
int8_t& StatusByte(PlayerStatus& status, int32_t n) { return reinterpret_cast<int8_t&>(status.byte[n]); }
int32_t StatusValue(const PlayerStatus& status, int32_t n) { return static_cast<int8_t>(status.byte[n]); }

// Returns a copy, so edits to it reach the status area only through WriteStatusArea.
PlayerStatus ReadStatusArea(int32_t player) {
    PlayerStatus status{};
    PlayerSync::GetStatus(&status, player);
    return status;
}

}  // namespace

// Writes the whole area from offset 0, so a change made to it since the matching ReadStatusArea is
// overwritten.
void TCtrlGenerate::WriteStatusArea(const PlayerStatus& status) {
    PlayerSync::WriteStatus(status.byte, 0, PLAYER_STATUS_SIZE, 0);
}

void TCtrlGenerate::SetUpGameExplanation() {
    PlayerStatus own = ReadStatusArea(0);
    StatusByte(own, GAME_STATUS_CHARACTER) = 1;
    StatusByte(own, GAME_STATUS_COSTUME) = 0;
    // Bytes 11 and 13 hold the opponent's character and costume; story games also use 12 and 14
    // for a second rival.
    StatusByte(own, 11) = 0;
    StatusByte(own, 13) = 0;
    StatusByte(own, GAME_STATUS_STAGE) = 0;
    StageBuildLoadList(1, 0, 0, &m_bankCount, m_banks, 0, 0, kBankCapacity);
    WriteStatusArea(own);
}

// The two bytes must be in the area before SetUpStory runs, because it reads the area afresh and
// picks the scene from the character.
void TCtrlGenerate::SetUpFirstGame() {
    const int8_t firstGame[2] = {1, 0};
    PlayerSync::WriteStatus(firstGame, GAME_STATUS_CHARACTER, 2, 0);
    SetUpStory();
}

void TCtrlGenerate::SetUpStory() {
    PlayerStatus own = ReadStatusArea(0);
    const int32_t character = StatusValue(own, GAME_STATUS_CHARACTER);
    const int32_t scene = SceneNoLookup(character, StatusValue(own, GAME_STATUS_MISSION_COLUMN));
    SceneBuildLoadList(character, scene, &m_bankCount, m_banks, StatusValue(own, GAME_STATUS_COSTUME),
                       kBankCapacity);
    // SceneGetCharaEntry is given no scene number, so keep the scene set ahead of the rival loop.
    SetSceneNo(scene);
    SetSceneResultArg(-1);
    StatusByte(own, GAME_STATUS_STAGE) = int8_t(SceneGetStageNo(scene));
    const int32_t rivals = SceneGetRivalCount(scene);
    // Two rivals at most: a third type would land in byte 13, which is the first rival's costume.
    // Bytes of absent rivals keep their old values.
    for (int32_t i = 0; i < rivals && i < 2; ++i) {
        const MissionCharaEntry* rival = SceneGetCharaEntry(0, i);
        // A missing entry is stored as type -1 and gets costume 0; only type 6 gets costume 1.
        const int32_t type = rival != nullptr ? rival->type : -1;
        StatusByte(own, 11 + i) = int8_t(type);
        StatusByte(own, 13 + i) = type == 6 ? 1 : 0;
    }
    WriteStatusArea(own);
}

// Tries three sources in order: a stage selected in the gimmick manager, the linked cabinets'
// choice, then the mission table. The result can lie outside 0..7, and SetUpVersus has to bring it
// into range.
int32_t TCtrlGenerate::ChooseVersusStage(const PlayerStatus& own) {
    if (GimMgrIsStageSelected() != 0 && m_mode != MODE_EXPLANATION) {
        const int32_t row = GimMgrGetStageIndex();
        // For example row 4 gives stage 3; a row outside the table gives -1, which SetUpVersus
        // turns into stage 0.
        return row >= 0 && row < 8 ? kStageOfPlacementRow[row] : -1;
    }
    if (StatusValue(own, GAME_STATUS_LINK_BATTLE) != 0) {
        const PlayerStatus other = ReadStatusArea(1);
        // Byte 23 marks the cabinet whose stage counts, and exactly one of the two must have it
        // set. The returns after FatalError still give the caller a value if that call comes back.
        const bool ownChooses = StatusValue(own, 23) != 0;
        const bool otherChooses = StatusValue(other, 23) != 0;
        if (ownChooses && otherChooses) {
            CPrivateNetworkMgr::FatalError(NET_ERROR_BOTH_MASTER, kSetUpSource, kBothMasterLine);
            return StatusValue(own, GAME_STATUS_STAGE);
        }
        if (!ownChooses && !otherChooses) {
            CPrivateNetworkMgr::FatalError(NET_ERROR_BOTH_SLAVE, kSetUpSource, kBothSlaveLine);
            return StatusValue(other, GAME_STATUS_STAGE);
        }
        return StatusValue(ownChooses ? own : other, GAME_STATUS_STAGE);
    }
    return GameDataGetMissionStage(StatusValue(own, GAME_STATUS_CHARACTER),
                                   StatusValue(own, GAME_STATUS_BATTLE_INDEX));
}

// Changes only the caller's copy; SetUpVersus writes it back.
void TCtrlGenerate::TakeLinkedOpponent(PlayerStatus& own) {
    const PlayerStatus other = ReadStatusArea(1);
    int32_t character = StatusValue(other, GAME_STATUS_CHARACTER);
    int32_t costume = StatusValue(other, GAME_STATUS_COSTUME);
    if (character < 0 || character >= kVersusCharacters || costume < 0 || costume >= kCostumes) {
        PlErrorPrintf("[CtrlGenerate] other cabinet's character %d costume %d out of range", character, costume);
        CPrivateNetworkMgr::FatalError(NET_ERROR_OPPONENT_ERROR, kSetUpSource, kBadOpponentLine);
        // Only the value that is out of range is replaced: character 9 with costume 1 becomes
        // character 0 with costume 1.
        if (character < 0 || character >= kVersusCharacters) character = 0;
        if (costume < 0 || costume >= kCostumes) costume = 0;
    }
    StatusByte(own, 11) = int8_t(character);
    StatusByte(own, 13) = int8_t(costume);
}

void TCtrlGenerate::SetUpVersus() {
    PlayerStatus own = ReadStatusArea(0);
    int32_t stage = ChooseVersusStage(own);
    if (stage < 0 || stage > 7) stage = 0;
    const int32_t character = StatusValue(own, GAME_STATUS_CHARACTER);
    const int32_t costume = StatusValue(own, GAME_STATUS_COSTUME);
    if (StatusValue(own, GAME_STATUS_LINK_BATTLE) != 0) {
        TakeLinkedOpponent(own);
    } else {
        int32_t record[GAME_RECORD_WORDS];
        TGameSequence::CopyRecordOut(record);
        int32_t row = record[GAME_RECORD_BATTLE_CHARACTER];
        // Keeps the table row within 0..8, so -1 reads row 0 and 12 reads row 8.
        row = row < 0 ? 0 : (row > 8 ? 8 : row);
        const int32_t opponent = GameDataGetMissionRival(row, StatusValue(own, GAME_STATUS_BATTLE_INDEX));
        StatusByte(own, 11) = int8_t(opponent);
        // Keeps two equal characters apart: if the player is character 3 in costume 0 and the
        // opponent is also 3, the opponent wears 1; if the player wears 1, the opponent wears 0.
        // Type 6 wears 1 in either case.
        StatusByte(own, 13) = opponent == 6 || (opponent == character && costume == 0) ? 1 : 0;
    }
    StatusByte(own, GAME_STATUS_STAGE) = int8_t(stage);
    // Has to follow both branches above, since the list is built from the opponent bytes they have
    // just set.
    StageBuildLoadList(character, StatusValue(own, 11), stage, &m_bankCount, m_banks, costume,
                       StatusValue(own, 13), kBankCapacity);
    WriteStatusArea(own);
}
