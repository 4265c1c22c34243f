// The movie middleware's queries that only the movie layer's diagnostics
// make, through one table that tests replace.
#pragma once

#include <cstdint>

#include "platform/movie_middleware/mw_sfd.h"

struct MlSfdMwDebugCalls {
    int32_t (*getOutPan)(MWPLY ply, int32_t channel);
    int32_t (*getSyncMode)(MWPLY ply);
    int32_t (*getFrmSync)(MWPLY ply);
    int32_t (*getNumDecPool)(MWPLY ply);
    int32_t (*getNumDropFrm)(MWPLY ply);
    int32_t (*getNumSkipDec)(MWPLY ply);
    int32_t (*getNumSkipDisp)(MWPLY ply);
    int32_t (*getTotalFrmNum)(MWPLY ply);
    int32_t (*fxGetCompoMode)(MWPLY ply);
    void (*fxGetLumiPrm)(MWPLY ply, int32_t* in, int32_t* out, int32_t* key);
    void (*fxGet3ValPrm)(MWPLY ply, int32_t* zero, int32_t* half, int32_t* full);
};

// The table in use (the stand-in's calls unless a test set others).
const MlSfdMwDebugCalls& MlSfdMwDebug();
// Null puts the stand-in's calls back.
void MlSfdMwDebugSetCalls(const MlSfdMwDebugCalls* calls);
