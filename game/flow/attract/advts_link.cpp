/*
 * Holds the last link record accepted from the other cabinet, plus the two rotation counters, as
 * file-scope state that the controller reads and sets through plain functions. A received record
 * is checked in full before anything is stored, so a bad word leaves both the partner copy and the
 * counters as they were.
 */
#include "game/flow/attract/advts_link.h"

#include "board/backup/backup_mgr.h"
#include "framework/core/debug.h"

namespace {

AdvtsLinkRecord g_advtsPartner = {};
int32_t g_advtsRankingTurn = 0;
int32_t g_advtsDemoTurn = 0;

// The gap is deliberate to the check: a record carrying state 11 or 12 is dropped whole.
bool AdvtsKnownState(int32_t state) { return (state >= 0 && state <= 10) || (state >= 13 && state <= 15); }

}  // namespace

void AdvtsApplyLinkRecord(const AdvtsLinkRecord& record) {
    if ((record.active != 0 && record.active != 1) || !AdvtsKnownState(record.state) ||
        record.rankingTurn < 0 || record.rankingTurn > 3 || record.demoTurn < 0 ||
        record.demoTurn > 2) {
        PlErrorPrintf("TAdvtsCtrl: link record {%d, %d, %d, %d} out of range, dropped",
                      int(record.active), int(record.state), int(record.rankingTurn),
                      int(record.demoTurn));
        return;
    }
    g_advtsPartner = record;
    if (CBackupMgr::GetCabinetId() == 1) {
        g_advtsRankingTurn = record.rankingTurn;
        g_advtsDemoTurn = record.demoTurn;
    }
}

const AdvtsLinkRecord& AdvtsGetPartnerRecord() { return g_advtsPartner; }

void AdvtsClearPartnerRecord() { g_advtsPartner = AdvtsLinkRecord{}; }

int32_t AdvtsGetRankingTurn() { return g_advtsRankingTurn; }
int32_t AdvtsGetDemoTurn() { return g_advtsDemoTurn; }

void AdvtsSetTurns(int32_t rankingTurn, int32_t demoTurn) {
    g_advtsRankingTurn = rankingTurn;
    g_advtsDemoTurn = demoTurn;
}
