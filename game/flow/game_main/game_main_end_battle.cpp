// The end of a battle: the judge record, the win counts, the bonus and
// versus-result rules, and the win or lose task.
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/judge/game_lose.h"
#include "game/flow/judge/game_win.h"
#include "game/flow/rank/rank.h"

namespace {

int32_t EndBattleStatus(int32_t n) { return GameDataGetStatus(n); }

// The play seconds written at the start of play (status bytes 36 to 39).
uint32_t PlayStartSeconds(int32_t slot) {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    // With no block both slots read 0, a tie that DecideBothAtWins passes on to status byte 23.
    if (block == nullptr) return 0;
    const uint8_t* b = block->slot[slot].status.byte + 36;
    // Lowest byte first: bytes 0x10, 0x27, 0, 0 give 10000. The casts come before the shifts so
    // that a top byte of 128 or more does not overflow a signed int.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Needs the battle index already in the record. Example: unlinked in play mode 1, index 6 gives 1
// and index 7 gives 0; a linked battle gives 1 at either index.
int32_t VersusResultRule(const int32_t record[JUDGE_WORDS]) {
    return GameDataIsNetworkEventMode() == 0 && EndBattleStatus(GAME_STATUS_PLAY_MODE) == 1 &&
                   (EndBattleStatus(GAME_STATUS_LINK_BATTLE) != 0 || record[JUDGE_BATTLE_INDEX] < 7)
               ? 1
               : 0;
}

int32_t BonusRule() {
    return EndBattleStatus(GAME_STATUS_VERSUS) == 0 && EndBattleStatus(GAME_STATUS_PLAY_MODE) == 2 &&
                   GameDataGetMissionPoints() < GameDataGetSetting19()
               ? 1
               : 0;
}

// Both sides reached the wins needed: 1 slot 0 takes the match, 2 slot 1.
int32_t DecideBothAtWins() {
    // Unlinked, a shared last battle goes against slot 0, so the lose task follows.
    if (EndBattleStatus(GAME_STATUS_LINK_BATTLE) == 0) return 2;
    const int32_t byByte23 = EndBattleStatus(23) != 0 ? 1 : 2;
    if (EndBattleStatus(GAME_STATUS_PLAY_MODE) == 1) return byByte23;
    // In a linked battle outside play mode 1, the later start of play takes the match. Example:
    // own 500 against other 480 gives 1; with the numbers swapped it gives 2, so the two views
    // agree.
    const uint32_t own = PlayStartSeconds(0), other = PlayStartSeconds(1);
    if (own > other) return 1;
    if (own < other) return 2;
    return byByte23;
}

}  // namespace

// Updates the win counts first, since the rules below and later AfterWin and AfterLose read them,
// then fills the record before handing it to the new task. A kind other than 1 or 2 is treated as
// a battle without a winner.
void TGameMain::EndBattle(int32_t kind) {
    int32_t r[JUDGE_WORDS] = {};
    r[JUDGE_TIME_OUT] = m_timeOut;
    r[JUDGE_BATTLE_INDEX] = EndBattleStatus(GAME_STATUS_BATTLE_INDEX);
    r[JUDGE_STAGE] = EndBattleStatus(GAME_STATUS_STAGE);
    // Raised before the result is weighed; the branches below may lower it again when the match is
    // decided.
    if (EndBattleStatus(GAME_STATUS_PLAY_MODE) == 1 && EndBattleStatus(GAME_STATUS_CHALLENGE) != 0) GameDataSetFlag4(1);
    const int32_t wins = GameDataGetWinsNeeded();
    if (kind == 1) {
        const int32_t n = EndBattleStatus(GAME_STATUS_WINS_0) + 1;
        GameDataSetStatus(GAME_STATUS_WINS_0, n);
        if (EndBattleStatus(GAME_STATUS_VERSUS) == 0 && EndBattleStatus(GAME_STATUS_PLAY_MODE) == 2) RankAddLevel(2);
        r[JUDGE_BONUS] = BonusRule();
        if (EndBattleStatus(GAME_STATUS_PLAY_MODE) != 0 && n == wins) {
            r[JUDGE_MATCH_DECIDED] = 1;
            r[JUDGE_VERSUS_RESULT] = VersusResultRule(r);
        }
        SetJudge(TGameWin::Create(this, r));
        SetState(13);
        if (n == wins) {
            if (GameDataIsNetworkEventMode() != 0) {
                GameDataSetFlag4(0);
            } else if (EndBattleStatus(GAME_STATUS_LINK_BATTLE) == 0 && r[JUDGE_BATTLE_INDEX] == 7) {
                GameDataSetFlag4(0);
            }
        }
    } else if (kind == 2) {
        const int32_t n = EndBattleStatus(GAME_STATUS_WINS_1) + 1;
        GameDataSetStatus(GAME_STATUS_WINS_1, n);
        if (n == wins && EndBattleStatus(GAME_STATUS_PLAY_MODE) == 1) GameDataSetFlag4(0);
        SetJudge(TGameLose::Create(this, r));
        SetState(15);
    } else {
        // Both sides are credited. With 2 wins needed, 0-0 becomes 1-1 and stays open, 1-0 becomes
        // 2-1 for slot 0, and 1-1 becomes 2-2, which DecideBothAtWins settles.
        const int32_t a = EndBattleStatus(GAME_STATUS_WINS_0) + 1, b = EndBattleStatus(GAME_STATUS_WINS_1) + 1;
        GameDataSetStatus(GAME_STATUS_WINS_0, a);
        GameDataSetStatus(GAME_STATUS_WINS_1, b);
        int32_t d = 0;
        if (a < wins && b < wins) {
            d = 0;
        } else if (a == wins && b < wins) {
            d = 1;
        } else if (b == wins && a < wins) {
            d = 2;
        } else {
            d = DecideBothAtWins();
        }
        r[JUDGE_NO_WINNER] = 1;
        if (d == 2) {
            if (EndBattleStatus(GAME_STATUS_PLAY_MODE) == 1) GameDataSetFlag4(0);
            SetJudge(TGameLose::Create(this, r));
            SetState(15);
        } else {
            if (d == 1) {
                r[JUDGE_MATCH_DECIDED] = 1;
                r[JUDGE_VERSUS_RESULT] = VersusResultRule(r);
                r[JUDGE_BONUS] = BonusRule();
            }
            // An open draw also takes the win task, without the decided mark; AfterWin then finds
            // too few wins and goes on to another battle.
            SetJudge(TGameWin::Create(this, r));
            SetState(13);
        }
    }
    if (EndBattleStatus(GAME_STATUS_LINK_BATTLE) == 0) GameTimerAddToTotal();
    GameDataAddBattleNumber(1);
}
