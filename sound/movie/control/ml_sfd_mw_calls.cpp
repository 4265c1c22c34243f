/*
 * Gives callers one table of function pointers: the one set through MlSfdMwSetCalls, or the
 * middleware's own functions if none is set.
 */
#include "sound/movie/control/ml_sfd_mw_calls.h"

namespace {

const MlSfdMwCalls* g_calls = nullptr;

}  // namespace

const MlSfdMwCalls& MlSfdMwRealCalls() {
    // Filled by position, so the order must follow the members of MlSfdMwCalls; swapping two of
    // the same type would still compile.
    static const MlSfdMwCalls table = {
        mwPlyCalcWorkCprmSfd, mwPlySetAllocator,   mwPlyCreateSofdec,     mwPlyDestroy,
        mwPlyStartFname,      mwPlyStartFnameLp,   mwPlyStartAfs,         mwPlyStartAfsLp,
        mwPlyStartMem,        mwPlyEntryFname,     mwPlyEntryAfs,         mwPlySetLpFlg,
        mwPlyStartSeamless,   mwPlyReleaseSeamless, mwPlyReleaseLp,       mwPlyGetStat,
        mwSfdStop,            mwPlyPause,          mwPlyIsPause,          mwPlySetOutVol,
        mwPlyGetOutVol,       mwPlySetAudioCh,     mwPlySetVideoCh,       mwPlyGetNumAudioCh,
        mwPlyGetNumVideoCh,   mwPlyGetCurFrm,      mwPlyRelCurFrm,        mwPlyIsNextFrmReady,
        mwPlyCalcYccPlane,    mwPlyFxSetLumiKey,
    };
    return table;
}

const MlSfdMwCalls& MlSfdMw() { return g_calls != nullptr ? *g_calls : MlSfdMwRealCalls(); }

// Only the pointer is kept, so the table must outlive its use.
void MlSfdMwSetCalls(const MlSfdMwCalls* calls) { g_calls = calls; }
