// Game credit front end: cost indexes, payments and checks.
#include "board/backup/backup_mgr.h"
#include "board/credit/am_credit.h"
#include "board/io/board.h"
#include "game/flow/credit/credit_ctrl.h"

namespace {

// Non-zero in free play, and without the board (-1): the game runs free there.
bool CostFreePlay() { return CCreditCtrl::IsFreePlay() != 0; }

}  // namespace

// Example: with COST1 at 3 and COST3 at 2, a start uses index 2, choosing versus then uses index 7
// for the difference, and choosing story costs nothing more. With the costs swapped, a start uses
// index 0 and story takes index 7. With equal costs neither mode has an extra charge.
int32_t CCreditCtrl::GetCostIndex(int32_t kind) {
    const bool storyLower = GetCost3() < GetCost1();
    const bool storyHigher = GetCost3() > GetCost1();
    switch (kind) {
        case CREDIT_KIND_STORY_EXTRA:
            return storyHigher ? 7 : CREDIT_NO_COST;
        case CREDIT_KIND_VERSUS_EXTRA:
            return storyLower ? 7 : CREDIT_NO_COST;
        case CREDIT_KIND_GAME_START:
            if (CBackupMgr::GetOperationMode() == 1) return 0;  // event operation
            return storyLower ? 2 : 0;
        default:
            return kind;
    }
}

int32_t CCreditCtrl::IsFreePlay() {
    const BoardIoState* s = CBoard::GetState(0);
    return s != nullptr ? s->coin.coin.freePlay : -1;
}

int32_t CCreditCtrl::PayPlayer(int32_t player, int32_t kind) {
    // Free play is tested first, so it succeeds even before the instance exists or is enabled.
    if (CostFreePlay()) return 2;
    const int32_t index = GetCostIndex(kind);
    if (index == CREDIT_NO_COST) return 1;
    if (s_instance == nullptr || s_instance->m_enabled == 0) return 0;
    return amCreditPay(player, index) == 1 ? 1 : 0;
}

int32_t CCreditCtrl::CheckPlayer(int32_t player, int32_t kind) {
    if (CostFreePlay()) return 2;
    const int32_t index = GetCostIndex(kind);
    // Returns 2 where PayPlayer returns 1, because RefreshStartPossible accepts only 2 as
    // possible.
    if (index == CREDIT_NO_COST) return 2;
    return amCreditCheck(player, index);
}

int32_t CCreditCtrl::Pay(int32_t kind) { return PayPlayer(0, kind); }

int32_t CCreditCtrl::Check(int32_t kind) { return CheckPlayer(0, kind); }
