/*
 * Turns calls on ADX streams, named by index, into operations on the handle behind the index and
 * on the middleware player it may hold. A create call gives the handle its player, which lasts
 * until ArAdxDestroy or the next create. Calls that start, pan or enter a stream warn when the
 * player is missing, while many others quietly do nothing or answer a default. Status and last
 * error are read from the handle, so they are as old as its last Update, which also carries on a
 * fade begun by ArAdxFade. Starting by name, AFS or memory, stopping, and setting a volume all end
 * a running fade.
 */
#include "sound/port/ar_adx.h"

#include <algorithm>
#include <cmath>

#include "framework/core/debug.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"
#include "sound/port/ar_adx_handle.h"
#include "sound/port/ar_layer_state.h"

namespace {

const char kNotCreated[] = "[Ar] ADX handle is not create.\n";

ArAdxHandle* Handle(int32_t index) { return ArGetAdxHandle(index); }

// The handle's player, or null after the "not create" message.
ArAdxHandle* WithPlayer(int32_t index) {
    ArAdxHandle* h = Handle(index);
    // A missing handle returns without the message, which is kept for a handle that has no player.
    if (h == nullptr) return nullptr;
    if (h->Player() == nullptr) {
        PlWarningPrintf("%s", kNotCreated);
        return nullptr;
    }
    return h;
}

// The stop-at-end flag may stay, since the handle's Update reads it only during a fade and Fade
// sets it anew.
void ClearFade(ArAdxHandle* h) { h->flags &= ~(AR_ADX_FADING | AR_ADX_FADE_RISING); }

int32_t Create(int32_t index, bool positioned, int32_t channels, int32_t rate, int32_t references,
               void* work, int32_t reloadSectors) {
    ArAdxHandle* h = Handle(index);
    if (h == nullptr) return AR_ERR_NO_HANDLE;
    if (references < 1) references = PlAdxGetMaxHandles();
    // The default volume bounds are passed on by value here, so a later change of the defaults
    // reaches only players created after it.
    const ArLayerState& s = ArState();
    return h->Create(positioned, channels, rate, references, work, reloadSectors, s.defaultLoudest,
                     s.defaultQuietest);
}

}  // namespace

int32_t ArAdxCreate(int32_t index, int32_t channels, int32_t rate, int32_t references, void* work,
                    int32_t reloadSectors) {
    return Create(index, false, channels, rate, references, work, reloadSectors);
}

int32_t ArAdxCreate3D(int32_t index, int32_t rate, int32_t references, void* work,
                      int32_t reloadSectors) {
    return Create(index, true, 1, rate, references, work, reloadSectors);
}

int32_t ArAdxDestroy(int32_t index) {
    ArAdxHandle* h = Handle(index);
    if (h == nullptr) return AR_ERR_NO_HANDLE;
    h->ReleasePlayer();
    return 0;
}

int32_t ArAdxHasPlayer(int32_t index) {
    ArAdxHandle* h = Handle(index);
    return h != nullptr && h->Player() != nullptr ? 1 : 0;
}

int32_t ArAdxFirstFree() {
    // The search reserves nothing: the same index comes back until a player is created on it.
    for (int32_t i = 0; i < ArGetAdxHandleCount(); ++i) {
        if (Handle(i) != nullptr && Handle(i)->Player() == nullptr) return i;
    }
    return -1;
}

int32_t ArAdxStartName(int32_t index, const char* directory, const char* name, int32_t loop) {
    ArAdxHandle* h = WithPlayer(index);
    if (h == nullptr) return 0;
    // One more file must fit beside the open and reserved ones: with a maximum of 8 and 2
    // reserved, the start passes with 5 open and is refused with 6.
    if (PlAdxGetFileHandleCount() + PlAdxGetReservedHandles() >= PlAdxGetMaxHandles()) {
        PlWarningPrintf("[Ar] max open file over of ADX stream.\n");
        return 0;
    }
    PlFileServer* server = PlFileServerGet();
    if (server == nullptr) {
        PlWarningPrintf("File server does not exist.");
        return 0;
    }
    // The handle owns the resolved path. It is set to null right after the free so that a failed
    // ResolvePath leaves no stale pointer, which ReleasePlayer would free a second time.
    if (h->path != nullptr) PlHeapFree(h->path, 0);
    h->path = nullptr;
    if (server->ResolvePath(&h->path, directory, name) < 0 || h->path == nullptr) return 0;
    ClearFade(h);
    // Seamless play runs from the player's entry list, so old entries are dropped, this file is
    // entered and the repeat is set before the start. The flag is remembered for
    // ArAdxSeamlessSetup.
    if (loop != 0) {
        h->flags |= AR_ADX_SEAMLESS;
        adxt_ResetEntry(h->Player());
        adxt_EntryFname(h->Player(), h->path);
        adxt_SetSeamlessLp(h->Player(), 1);
        adxt_StartSeamless(h->Player());
    } else {
        h->flags &= ~AR_ADX_SEAMLESS;
        adxt_StartFname(h->Player(), h->path);
    }
    return 1;
}

int32_t ArAdxStartAfs(int32_t index, int32_t partition, int32_t file, int32_t loop) {
    ArAdxHandle* h = WithPlayer(index);
    if (h == nullptr) return 0;
    ClearFade(h);
    if (loop != 0) {
        h->flags |= AR_ADX_SEAMLESS;
        adxt_StartAfsLp(h->Player(), partition, file);
    } else {
        h->flags &= ~AR_ADX_SEAMLESS;
        adxt_StartAfs(h->Player(), partition, file);
    }
    return 1;
}

int32_t ArAdxStartMem(int32_t index, const void* data) {
    ArAdxHandle* h = WithPlayer(index);
    if (h == nullptr) return 0;
    // The seamless flag is left as the last start by name or AFS set it.
    ClearFade(h);
    adxt_StartMem(h->Player(), data);
    return 1;
}

int32_t ArAdxStartMemIdx(int32_t index, const void* afs, int32_t entry) {
    ArAdxHandle* h = WithPlayer(index);
    if (h == nullptr) return 0;
    ClearFade(h);
    adxt_StartMemIdx(h->Player(), afs, entry);
    return 1;
}

void ArAdxStop(int32_t index) {
    ArAdxHandle* h = Handle(index);
    if (h == nullptr || h->Player() == nullptr) return;
    adxt_Stop(h->Player());
    ClearFade(h);
}

int32_t ArAdxGetStatus(int32_t index) {
    ArAdxHandle* h = Handle(index);
    return h != nullptr ? h->status : 0;
}

void ArAdxSetVolume(int32_t index, float volume) {
    ArAdxHandle* h = Handle(index);
    if (h == nullptr) return;
    ClearFade(h);
    h->SetVolume(volume);
}

float ArAdxGetVolume(int32_t index) {
    ArAdxHandle* h = Handle(index);
    return h != nullptr ? h->GetVolume() : 0.0f;
}

void ArAdxSetRawVolume(int32_t index, int32_t raw) {
    ArAdxHandle* h = Handle(index);
    if (h == nullptr) return;
    ClearFade(h);
    h->SetRawVolume(raw);
}

int32_t ArAdxGetRawVolume(int32_t index) {
    ArAdxHandle* h = Handle(index);
    if (h == nullptr) return 0;
    // This asks the player itself, so during a fade it gives the raw volume of the latest step.
    return h->Player() != nullptr ? adxt_GetOutVol(h->Player()) : kArVolumeMin;
}

void ArAdxSetPan(int32_t index, float pan) {
    ArAdxHandle* h = WithPlayer(index);
    if (h == nullptr) return;
    // With two channels the pan argument is ignored and both channels go to the automatic setting.
    if (h->channels == 2) {
        adxt_SetOutPan(h->Player(), 0, ADXT_PAN_AUTO);
        adxt_SetOutPan(h->Player(), 1, ADXT_PAN_AUTO);
        return;
    }
    // The range -1 to 1 becomes -15 to 15, cut toward zero: 0.5 gives 7, and 3.0 is first limited
    // to 1 and gives 15.
    adxt_SetOutPan(h->Player(), 0, int32_t(std::clamp(pan, -1.0f, 1.0f) * 15.0f));
}

float ArAdxGetPan(int32_t index) {
    ArAdxHandle* h = Handle(index);
    if (h == nullptr || h->Player() == nullptr) return 0.0f;
    if (h->channels == 2) return 0.5f;
    // The answer runs from 0 to 1 with the centre at 0.5, unlike the -1 to 1 that ArAdxSetPan
    // takes: a raw pan of -15 gives 0, 0 gives 0.5 and 7 gives 22/30.
    return (adxt_GetOutPan(h->Player(), 0) + 15) / 30.0f;
}

void ArAdxSetPause(int32_t index, int32_t on) {
    ArAdxHandle* h = Handle(index);
    // Values other than 0 and 1 change nothing. An accepted one is noted in the handle even when
    // there is no player to pass it to.
    if (h == nullptr || (on != 0 && on != 1)) return;
    h->paused = on;
    if (h->Player() != nullptr) adxt_Pause(h->Player(), on);
}

void ArAdxPause(int32_t index) { ArAdxSetPause(index, 1); }
void ArAdxResume(int32_t index) { ArAdxSetPause(index, 0); }

void ArAdxSetLoopFlag(int32_t index, int32_t flag) {
    ArAdxHandle* h = Handle(index);
    if (h == nullptr) return;
    // The flag is kept without a player too, but the handle's Create raises it again, so turning
    // looping off has to come after creation.
    if (flag != 0) {
        h->flags |= AR_ADX_LOOP;
    } else {
        h->flags &= ~AR_ADX_LOOP;
    }
    if (h->Player() != nullptr) adxt_SetLpFlg(h->Player(), flag != 0 ? 1 : 0);
}

int32_t ArAdxGetLoopFlag(int32_t index) {
    ArAdxHandle* h = Handle(index);
    return h != nullptr && (h->flags & AR_ADX_LOOP) != 0 ? 1 : 0;
}

int32_t ArAdxGetLoopCount(int32_t index) {
    ArAdxHandle* h = Handle(index);
    return h != nullptr && h->Player() != nullptr ? adxt_GetLpCnt(h->Player()) : 0;
}

void ArAdxSeamlessSetup(int32_t index) {
    ArAdxHandle* h = WithPlayer(index);
    if (h == nullptr) return;
    // Plays what ArAdxEntryName and ArAdxEntryAfs have entered, repeating only if the last start
    // by name or AFS asked for a loop.
    adxt_SetSeamlessLp(h->Player(), (h->flags & AR_ADX_SEAMLESS) != 0 ? 1 : 0);
    adxt_StartSeamless(h->Player());
}

void ArAdxEntryName(int32_t index, const char* path) {
    ArAdxHandle* h = WithPlayer(index);
    if (h == nullptr || path == nullptr) return;
    adxt_EntryFname(h->Player(), path);
}

void ArAdxEntryAfs(int32_t index, int32_t partition, int32_t file) {
    ArAdxHandle* h = WithPlayer(index);
    if (h == nullptr) return;
    adxt_EntryAfs(h->Player(), partition, file);
}

void ArAdxResetEntries(int32_t index) {
    ArAdxHandle* h = Handle(index);
    if (h == nullptr || h->Player() == nullptr) return;
    // Entries are dropped only at status 0 or 5, the same two for which the handle's Update
    // answers 1. In any other state the call does nothing.
    if (h->status == 0 || h->status == 5) adxt_ResetEntry(h->Player());
}

void ArAdxAttachAhx(int32_t index) {
    ArAdxHandle* h = WithPlayer(index);
    // A non-null ahxWork marks the decoder as attached, so a second call neither allocates nor
    // attaches again. The handle owns the area until ArAdxDetachAhx or ReleasePlayer frees it.
    if (h == nullptr || h->ahxWork != nullptr) return;
    h->ahxWork = PlHeapAlloc(kArAhxWorkSize, 0);
    if (h->ahxWork == nullptr) return;
    h->ahxWorkSize = kArAhxWorkSize;
    adxt_AttachAhx(h->Player(), h->ahxWork, kArAhxWorkSize);
}

void ArAdxDetachAhx(int32_t index) {
    ArAdxHandle* h = Handle(index);
    if (h == nullptr || h->ahxWork == nullptr) return;
    // The player has to let go of the area before it is freed.
    if (h->Player() != nullptr) adxt_DetachAhx(h->Player());
    PlHeapFree(h->ahxWork, 0);
    h->ahxWork = nullptr;
    h->ahxWorkSize = 0;
}

void ArAdxFade(int32_t index, int32_t passes, int32_t stopAtEnd, float target) {
    ArAdxHandle* h = Handle(index);
    if (h != nullptr) h->Fade(passes, stopAtEnd != 0, target);
}

int32_t ArAdxIsFading(int32_t index) {
    ArAdxHandle* h = Handle(index);
    return h != nullptr && (h->flags & AR_ADX_FADING) != 0 ? 1 : 0;
}

void ArAdxCancelFade(int32_t index) {
    ArAdxHandle* h = Handle(index);
    // The volume stays where the last step put it, and the stream plays on even if the fade was
    // meant to stop it at the end.
    if (h != nullptr) h->flags &= ~AR_ADX_FADING;
}

int32_t ArAdxGetLastError(int32_t index) {
    ArAdxHandle* h = Handle(index);
    return h != nullptr ? h->lastError : -999;
}

void ArAdxSetVolumeBounds(int32_t index, int16_t loudest, int16_t quietest) {
    ArAdxHandle* h = Handle(index);
    if (h == nullptr) return;
    if (h->loudest >= kArVolumeMin && h->loudest <= 0) h->loudest = loudest;
    if (h->quietest >= kArVolumeMin && h->quietest <= 0) h->quietest = quietest;
}

void ArAdxSet3DPosition(int32_t index, float x, float y) {
    ArAdxHandle* h = Handle(index);
    if (h == nullptr || h->Player() == nullptr || (h->flags & AR_ADX_3D) == 0) {
        PlWarningPrintf("[Ar] ADX handle is not create, or not 3D handle.\n");
        return;
    }
    // The index only has to name a 3-D handle with a player; the values are shared by the layer,
    // so the latest call wins. Each axis is scaled to -127 to 127 and cut toward zero: 0.5 gives
    // 63.
    ArState().position3D[0] = int32_t(std::clamp(x, -1.0f, 1.0f) * 127.0f);
    ArState().position3D[1] = int32_t(std::clamp(y, -1.0f, 1.0f) * 127.0f);
}

void ArAdxGet3DPosition(int32_t* x, int32_t* y) {
    if (x != nullptr) *x = ArState().position3D[0];
    if (y != nullptr) *y = ArState().position3D[1];
}
