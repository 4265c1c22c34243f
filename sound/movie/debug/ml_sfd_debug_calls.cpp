/*
 * Hands out the diagnostics' query table: the one a caller has set, else the default below.
 */
#include "sound/movie/debug/ml_sfd_debug_calls.h"

namespace {

const MlSfdMwDebugCalls* g_debugCalls = nullptr;

// Filled by position; the order must match MlSfdMwDebugCalls, where many members share one type.
const MlSfdMwDebugCalls kStandInDebugCalls = {
    mwPlyGetOutPan,     mwPlyGetSyncMode,      mwPlyGetFrmSync,      mwPlyGetNumDecPool,
    mwPlyGetNumDropFrm, mwPlyGetNumSkipDec,    mwPlyGetNumSkipDisp,  mwPlyGetTotalFrmNum,
    mwPlyFxGetCompoMode, mwPlyFxGetLumiPrm,    mwPlyFxGet3ValPrm,
};

}  // namespace

const MlSfdMwDebugCalls& MlSfdMwDebug() { return g_debugCalls != nullptr ? *g_debugCalls : kStandInDebugCalls; }

void MlSfdMwDebugSetCalls(const MlSfdMwDebugCalls* calls) { g_debugCalls = calls; }
