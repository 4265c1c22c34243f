// Game credit front end: creation, the per-frame update with the coin and
// credit sounds, credit-change notice and start lamp, and the credit text.
#include "game/flow/credit/credit_ctrl.h"

#include <cstring>

#include "board/backup/backup_mgr.h"
#include "board/credit/am_credit.h"
#include "board/io/board.h"
#include "framework/core/clock.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/link/manager/private_network_mgr.h"
#include "sound/manager/sound_manager.h"

// Null until Create; the static methods that use it test for that first, so they may be called
// earlier.
CCreditCtrl* CCreditCtrl::s_instance = nullptr;

namespace {

constexpr int32_t kContinueScreen = 17;      // game main task state
constexpr int32_t kSequenceWaitsMain = 1;    // game sequence task state
constexpr int32_t kNoAttractController = 9;  // attract step

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Compares the player's current credit text with the last one and keeps it.
bool TextChanged(char (&last)[16], int32_t player) {
    const char* text = amCreditGetText(player);
    // Zero-filled and copied with one byte to spare, so the text stays terminated when cut at 15
    // characters. A null text compares as an empty one.
    char now[16] = {};
    if (text != nullptr) std::strncpy(now, text, sizeof now - 1);
    if (std::strncmp(now, last, sizeof now) == 0) return false;
    std::memcpy(last, now, sizeof now);
    return true;
}

}  // namespace

CCreditCtrl* CCreditCtrl::Create() {
    // Allocated once and then reset in place, so a pointer from an earlier call stays valid while
    // flags and texts start over.
    if (s_instance == nullptr) s_instance = new CCreditCtrl();
    *s_instance = CCreditCtrl();
    return s_instance;
}

CCreditCtrl* CCreditCtrl::Get() { return s_instance; }

// Only ever raises m_startPossible; Update lowers it once the lamp has used it.
void CCreditCtrl::RefreshStartPossible() {
    CCreditCtrl* c = s_instance;
    if (c == nullptr) return;
    if (c->m_enabled == 0) {
        // The enabled flag latches once the board is enabled and polling. Until then no start is
        // checked and PayPlayer refuses any kind that costs something.
        if (IsBoardEnabled() != 0 && IsBoardPolling() != 0) c->m_enabled = 1;
        return;
    }
    int32_t result = 0;
    if (TGameMain::GetState() == kContinueScreen) {
        PlayerStatus status;
        const bool versus = PlayerSync::GetStatus(&status, 0) == 1 && status.byte[1] != 0;
        // The same kinds the continue screen pays with: 1 for versus, 3 for story.
        result = Check(versus ? 1 : 3);
    } else if (CBackupMgr::GetOperationMode() == 1) {
        // In operation mode 1 the lamp depends on the link as well: without synchronisation the
        // result stays 0.
        if (CPrivateNetworkMgr::IsSynchronous() != 0) result = Check(0);
    } else {
        result = Check(CREDIT_KIND_GAME_START);
    }
    // Only 2 counts as possible, which is also what Check returns for free play and for kinds
    // without a cost.
    if (result == 2) c->m_startPossible = 1;
}

void CCreditCtrl::Update() {
    CCreditCtrl* c = s_instance;
    if (c == nullptr) return;
    // Must come before the lamp code below, which uses up the flag this may raise.
    RefreshStartPossible();
    const BoardIoState* state = CBoard::GetState(0);
    if (state == nullptr) return;

    // In test mode notices are not fetched here and the texts are not compared.
    if (c->m_enabled != 0 && state->testMode == 0) {
        const int32_t notice = PopNotice();
        if (notice == AM_CREDIT_NOTICE_COIN)
            SoundPlayCueOn(SoundGetSubPlayer(), CREDIT_CUE_COIN, 0.0f);
        else if (notice == AM_CREDIT_NOTICE_CREDIT)
            SoundPlayCueOn(SoundGetSubPlayer(), CREDIT_CUE_CREDIT, 0.0f);
        // Cleared before each comparison, so a change is reported for one update only; the
        // continue screen relies on this to restart its count once per change.
        c->m_creditChanged = 0;
        if (state->coin.coin.freePlay == 0) {
            // Chute type 1 compares four players' texts, any other type only the first.
            const int32_t players = state->coin.coin.chuteType == 1 ? 4 : 1;
            for (int32_t p = 0; p < players; ++p) {
                // The loop does not stop at the first change, so every stored text is brought up
                // to date. If players 1 and 3 change together, m_changedPlayer ends as 3.
                if (TextChanged(c->m_lastText[p], p)) {
                    c->m_creditChanged = 1;
                    c->m_changedPlayer = p;
                }
            }
        }
    }

    const uint64_t ms = PlSysClockCountToMsec(uint64_t(PlSysClockGetCount()));
    // On for the first half of each second: 1250 ms gives 250 and on, 1700 ms gives 700 and off.
    const int32_t blink = ms % 1000 < 500 ? 1 : 0;
    // While the sequence waits for the main task the lamp blinks whatever the credits are.
    if (TGameSequence::GetState() == kSequenceWaitsMain) {
        CBoard::SetStartLamp(blink);
    } else if (TAdvtsCtrl::GetCurrentStep() == kNoAttractController &&
               TGameMain::GetState() != kContinueScreen) {
        CBoard::SetStartLamp(0);
    } else {
        CBoard::SetStartLamp(c->m_startPossible != 0 && blink);
        // The flag has to be raised anew, by RefreshStartPossible or SetStartPossible, for the
        // lamp to go on blinking.
        c->m_startPossible = 0;
    }
}

int32_t CCreditCtrl::HasCreditChanged() {
    return s_instance != nullptr ? s_instance->m_creditChanged : 0;
}

const char* CCreditCtrl::GetCreditText(int32_t player) { return amCreditGetText(player); }

// Reads the numbers back out of the display text. For "3 1/2" the first digit gives 3 credits and
// the digits on either side of the slash give 1 and 2.
void CCreditCtrl::GetCreditCount(int32_t* credits, int32_t* numerator, int32_t* denominator) {
    int32_t c = 0, n = 0, d = 1;
    const char* text = GetCreditText(0);
    if (text != nullptr) {
        const size_t length = strnlen(text, 32);
        size_t digit = length, slash = length;
        for (size_t i = 0; i < length; ++i) {
            if (digit == length && IsDigit(text[i])) digit = i;
            if (slash == length && text[i] == '/') slash = i;
        }
        // A first digit directly before the slash is the numerator, not a credit count: "1/2"
        // gives 0 credits and the fraction 1/2.
        if (digit < length && digit + 1 != slash) {
            c = text[digit] - '0';
            if (digit + 1 < length && IsDigit(text[digit + 1]))
                c = c * 10 + (text[digit + 1] - '0');
        }
        if (slash == length) {
            // -1 in both marks a text without a fraction, unlike the 0 and 1 returned when there
            // is no text.
            n = -1;
            d = -1;
        } else {
            n = slash > 0 && IsDigit(text[slash - 1]) ? text[slash - 1] - '0' : -1;
            d = slash + 1 < length && IsDigit(text[slash + 1]) ? text[slash + 1] - '0' : -1;
        }
    }
    // Each output is optional; a null pointer is skipped.
    if (credits != nullptr) *credits = c;
    if (numerator != nullptr) *numerator = n;
    if (denominator != nullptr) *denominator = d;
}

void CCreditCtrl::SetStartPossible(int32_t index) {
    // Only the start-possible flag exists (index 0).
    if (s_instance != nullptr && index == 0) s_instance->m_startPossible = 1;
}

int32_t CCreditCtrl::PopNotice() { return amCreditPopNotice(); }
