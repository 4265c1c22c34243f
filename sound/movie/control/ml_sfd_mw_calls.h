// The movie middleware calls of the control object and the texture output,
// through one table, so that a test can put a recording fake in place of the
// decoder.
#pragma once

#include <cstdint>

#include "platform/movie_middleware/mw_sfd.h"

struct MlSfdMwCalls {
    int32_t (*calcWorkCprmSfd)(const MlSfdHandleParam* param);
    void (*setAllocator)(MwsfdAllocFn allocate, MwsfdFreeFn free, void* user);
    MWPLY (*createSofdec)(const MlSfdHandleParam* param);
    void (*destroy)(MWPLY ply);
    void (*startFname)(MWPLY ply, const char* path);
    void (*startFnameLp)(MWPLY ply, const char* path);
    void (*startAfs)(MWPLY ply, int32_t partitionId, int32_t fileId);
    void (*startAfsLp)(MWPLY ply, int32_t partitionId, int32_t fileId);
    void (*startMem)(MWPLY ply, const void* data, int32_t size);
    void (*entryFname)(MWPLY ply, const char* path);
    void (*entryAfs)(MWPLY ply, int32_t partitionId, int32_t fileId);
    void (*setLpFlg)(MWPLY ply, int32_t flag);
    void (*startSeamless)(MWPLY ply);
    void (*releaseSeamless)(MWPLY ply);
    void (*releaseLp)(MWPLY ply);
    int32_t (*getStat)(MWPLY ply);
    void (*stop)(MWPLY ply);
    void (*pause)(MWPLY ply, int32_t flag);
    int32_t (*isPause)(MWPLY ply);
    void (*setOutVol)(MWPLY ply, int32_t volume);
    int32_t (*getOutVol)(MWPLY ply);
    void (*setAudioCh)(MWPLY ply, int32_t channel);
    void (*setVideoCh)(MWPLY ply, int32_t channel);
    int32_t (*getNumAudioCh)(MWPLY ply);
    int32_t (*getNumVideoCh)(MWPLY ply);
    void (*getCurFrm)(MWPLY ply, MlSfdFrameInfo* frame);
    void (*relCurFrm)(MWPLY ply);
    int32_t (*isNextFrmReady)(MWPLY ply);
    void (*calcYccPlane)(void* buffer, int32_t width, int32_t height, MlSfdPlaneLayout* layout);
    void (*setLumiKey)(MWPLY ply, int32_t in, int32_t out, int32_t key);
};

// The stand-in decoder's calls.
const MlSfdMwCalls& MlSfdMwRealCalls();
// The table in use.
const MlSfdMwCalls& MlSfdMw();
// Null puts the stand-in's calls back.
void MlSfdMwSetCalls(const MlSfdMwCalls* calls);
