// The game's eight modes.
#include "board/backup/backup_mgr.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/power_on/power_on_init.h"
#include "game/flow/root/app_mode.h"
#include "game/flow/root/jvs_err.h"
#include "game/flow/warning/warning_disp.h"
#include "game/link/net_check/net_negotiation.h"
#include "game/link/screens/net_error_mode.h"

namespace {

MlTask* AttractCreate(MlTask* parent) { return TAdvtsCtrlCreate(parent, 0); }
// After a game: the ranking, or the rating in region 1.
MlTask* AttractAfterGameCreate(MlTask* parent) {
    return TAdvtsCtrlCreate(parent, GetRegion() == 1 ? 2 : 1);
}

}  // namespace

// A row's position is its mode number. Following nextMode from 0 gives 1, 2, 3, 4, 5, then 4 and 5
// in turn, so modes 0 to 3 are not met again. Rows 6 and 7 hold -1, which RequestMode refuses, so
// a next-mode request leaves them running.
const SAppMode g_AppModeTable[APP_MODE_COUNT] = {
    {TPowerOnInitCreate, 0, 1}, {CNetNegotiationCreate, 0, 2}, {TWarningDispCreate, 0, 3},
    {AttractCreate, 0, 4},      {TGameSequenceCreate, 0, 5},   {AttractAfterGameCreate, 0, 4},
    {CJvsErrCreate, 0, -1},     {CNetErrorModeCreate, 0, -1},
};
