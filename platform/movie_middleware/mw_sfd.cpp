/*
 * The plain function layer over MoviePlayer. The start calls build entries and hand them to the
 * player, and the others mostly forward to one of its methods; each call that takes a handle
 * accepts null and then does nothing or gives a neutral or error answer. The global state holds
 * the init count, the timer channel and the allocator. Each handle has one work block for its
 * picture planes, either the caller's or one allocated here, and keeps a copy of the allocator it
 * was made with.
 */
#include "platform/movie_middleware/mw_sfd.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/movie_middleware/movie_player.h"
#include "platform/sound_middleware/adx_stream_system.h"

namespace {

// Shared by all handles. The last mwPlySfdFinish puts back these defaults, so an allocator must be
// set again after that.
struct MwsfdState {
    int32_t initCount = 0;
    int32_t timerChannel = 0;
    MwsfdAllocFn allocate = nullptr;
    MwsfdFreeFn free = nullptr;
    void* user = nullptr;
};
MwsfdState g_mwsfd;

// The picture buffer of a handle: sizes rounded up to whole macroblocks.
size_t MwsfdPlaneBytes(int32_t width, int32_t height) {
    // 100 becomes 112, and a 100 x 100 handle gets 112 x 112 x 3 / 2 = 18816 bytes: a full Y plane
    // and two quarter-size colour planes.
    const size_t w = size_t((width + 15) & ~15);
    const size_t h = size_t((height + 15) & ~15);
    return w * h * 3 / 2;
}

// The upper limit also keeps the work size inside int32_t: 4096 x 4096 needs 25165824 bytes and
// the 64 for alignment.
bool MwsfdSizeOk(int32_t v) { return v >= 16 && v <= 4096; }

// Rounds up to a multiple of 64, so 0x1001 becomes 0x1040 and 0x1040 stays. It moves at most 63
// bytes, which the 64 extra bytes of the work size cover.
uint8_t* MwsfdAlign64(void* p) { return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 63) & ~uintptr_t(63)); }

MoviePlayer::Entry MwsfdFileEntry(const char* path) {
    MoviePlayer::Entry e;
    // A std::string cannot be built from null. The partition stays -1, which makes the source open
    // the file by name.
    e.path = path != nullptr ? path : "";
    return e;
}

MoviePlayer::Entry MwsfdAfsEntry(int32_t partitionId, int32_t fileId) {
    MoviePlayer::Entry e;
    e.partitionId = partitionId;
    e.fileId = fileId;
    return e;
}

}  // namespace

void mwPlySfdInit(const MlSfdInitParam* /*param*/) {
    // Calls nest: the first init starts the sound system and the matching last finish ends it.
    if (g_mwsfd.initCount++ == 0) AdxStreamSystemInit();
}

void mwPlySfdFinish() {
    if (g_mwsfd.initCount == 0) return;
    if (--g_mwsfd.initCount == 0) {
        AdxStreamSystemFinish();
        g_mwsfd = MwsfdState{};
    }
}

void mwPlySetTimerCh(int32_t channel) { g_mwsfd.timerChannel = channel; }
int32_t mwPlyGetTimerCh() { return g_mwsfd.timerChannel; }

void mwPlyGetHdrInf(const void* buffer, int32_t size, MlSfdHeaderInfo* info) {
    if (info == nullptr) return;
    // Cleared before the check, so a buffer without a valid header reports playable as 0.
    std::memset(info, 0, sizeof(*info));
    MovieHeader h;
    if (buffer == nullptr || size <= 0 || !MovieFindHeader(static_cast<const uint8_t*>(buffer), size_t(size), &h))
        return;
    info->playable = 1;
    info->fileType = h.fileType;
    info->width = h.width;
    info->height = h.height;
    info->frameRate1000 = h.frameRate1000;
    info->frameCount = h.frameCount;
    info->audioFrequency = h.audioFrequency;
    info->audioChannels = h.audioChannels;
}

int32_t mwPlyCalcWorkCprmSfd(const MlSfdHandleParam* param) {
    // 0 stands for refused parameters, and mwPlyCreateSofdec relies on it for its own null and
    // size checks.
    if (param == nullptr || !MwsfdSizeOk(param->maxWidth) || !MwsfdSizeOk(param->maxHeight)) return 0;
    return int32_t(MwsfdPlaneBytes(param->maxWidth, param->maxHeight) + 64);
}

// Applies to handles created from now on; existing ones keep the functions they were created with.
void mwPlySetAllocator(MwsfdAllocFn allocate, MwsfdFreeFn free, void* user) {
    g_mwsfd.allocate = allocate;
    g_mwsfd.free = free;
    g_mwsfd.user = user;
}

MWPLY mwPlyCreateSofdec(const MlSfdHandleParam* param) {
    const int32_t need = mwPlyCalcWorkCprmSfd(param);
    if (need == 0) return nullptr;
    void* owned = nullptr;
    uint8_t* planes = nullptr;
    // A block from the caller leaves owned null, so mwPlyDestroy does not free it; it has to
    // outlive the handle.
    if (param->work != nullptr) {
        if (param->workSize < need) return nullptr;
        planes = MwsfdAlign64(param->work);
    } else {
        owned = g_mwsfd.allocate != nullptr ? g_mwsfd.allocate(g_mwsfd.user, uint32_t(need))
                                            : static_cast<void*>(new (std::nothrow) uint8_t[size_t(need)]);
        if (owned == nullptr) return nullptr;
        planes = MwsfdAlign64(owned);
    }
    MoviePlayer* ply = new (std::nothrow) MoviePlayer(*param, planes);
    if (ply == nullptr) {
        if (g_mwsfd.allocate != nullptr) {
            if (g_mwsfd.free != nullptr) g_mwsfd.free(g_mwsfd.user, owned);
        } else {
            delete[] static_cast<uint8_t*>(owned);
        }
        return nullptr;
    }
    // The address as allocated, not the aligned one, since the free function must get back what
    // the allocator returned.
    ply->ownedWork = owned;
    ply->allocate = g_mwsfd.allocate;
    ply->free = g_mwsfd.free;
    ply->allocUser = g_mwsfd.user;
    return ply;
}

void mwPlyDestroy(MWPLY ply) {
    if (ply == nullptr) return;
    ply->Stop();
    // Copied out before the delete, as the handle's fields are gone after it. The block is freed
    // last because the player's planes lie in it.
    void* owned = ply->ownedWork;
    const MwsfdAllocFn allocate = ply->allocate;
    const MwsfdFreeFn free = ply->free;
    void* user = ply->allocUser;
    delete ply;
    if (owned == nullptr) return;
    // The handle's own allocator decides how to free, not the global one, which may have changed
    // since. A block from an allocator without a free function is left to that allocator's owner.
    if (allocate != nullptr) {
        if (free != nullptr) free(user, owned);
    } else {
        delete[] static_cast<uint8_t*>(owned);
    }
}

void mwPlyStartFname(MWPLY ply, const char* path) {
    if (ply != nullptr) ply->Start({MwsfdFileEntry(path)}, false);
}
void mwPlyStartFnameLp(MWPLY ply, const char* path) {
    if (ply != nullptr) ply->Start({MwsfdFileEntry(path)}, true);
}
void mwPlyStartAfs(MWPLY ply, int32_t partitionId, int32_t fileId) {
    if (ply != nullptr) ply->Start({MwsfdAfsEntry(partitionId, fileId)}, false);
}
void mwPlyStartAfsLp(MWPLY ply, int32_t partitionId, int32_t fileId) {
    if (ply != nullptr) ply->Start({MwsfdAfsEntry(partitionId, fileId)}, true);
}
void mwPlyStartMem(MWPLY ply, const void* data, int32_t size) {
    if (ply == nullptr) return;
    MoviePlayer::Entry e;
    // Only the pointer is kept, so the caller's bytes must stay in place until the movie is
    // stopped or another one started.
    e.data = static_cast<const uint8_t*>(data);
    e.size = size > 0 ? size_t(size) : 0;
    ply->Start({e}, false);
}
// Only collects an entry; nothing is opened before mwPlyStartSeamless.
void mwPlyEntryFname(MWPLY ply, const char* path) {
    if (ply != nullptr) ply->AddEntry(MwsfdFileEntry(path));
}
void mwPlyEntryAfs(MWPLY ply, int32_t partitionId, int32_t fileId) {
    if (ply != nullptr) ply->AddEntry(MwsfdAfsEntry(partitionId, fileId));
}
void mwPlySetLpFlg(MWPLY ply, int32_t flag) {
    if (ply != nullptr) ply->SetLoop(flag != 0);
}
// Plays the collected entries and empties the collection, so another seamless start needs new
// entries. It loops according to what the last start or loop call left.
void mwPlyStartSeamless(MWPLY ply) {
    if (ply != nullptr) ply->StartSeamless();
}
// Does not cut the movie off: the list plays on to its last entry and ends there.
void mwPlyReleaseSeamless(MWPLY ply) {
    if (ply != nullptr) ply->SetLoop(false);
}
void mwPlyReleaseLp(MWPLY ply) {
    if (ply != nullptr) ply->SetLoop(false);
}

// Not a plain read: Status pumps the player, so polling it is one way to keep reading, decoding
// and sound going.
int32_t mwPlyGetStat(MWPLY ply) { return ply != nullptr ? ply->Status() : MWSFD_STAT_ERROR; }
void mwSfdStop(MWPLY ply) {
    if (ply != nullptr) ply->Stop();
}
void mwPlyPause(MWPLY ply, int32_t flag) {
    if (ply != nullptr) ply->Pause(flag != 0);
}
int32_t mwPlyIsPause(MWPLY ply) { return ply != nullptr && ply->IsPaused() ? 1 : 0; }
void mwPlySetOutVol(MWPLY ply, int32_t volume) {
    if (ply != nullptr) ply->SetVolume(volume);
}
int32_t mwPlyGetOutVol(MWPLY ply) { return ply != nullptr ? ply->Volume() : 0; }
void mwPlySetAudioCh(MWPLY ply, int32_t channel) {
    if (ply != nullptr) ply->audioChannel = channel;
}
void mwPlySetVideoCh(MWPLY ply, int32_t channel) {
    if (ply != nullptr) ply->videoChannel = channel;
}
// 0 until the file's header packet has been read, and again after a stop.
int32_t mwPlyGetNumAudioCh(MWPLY ply) { return ply != nullptr && ply->HasSound() ? 1 : 0; }
int32_t mwPlyGetNumVideoCh(MWPLY ply) { return ply != nullptr && ply->HasHeader() ? 1 : 0; }

void mwPlyGetCurFrm(MWPLY ply, MlSfdFrameInfo* frame) {
    if (frame == nullptr) return;
    if (ply == nullptr) {
        frame->buffer = nullptr;
        return;
    }
    ply->GetFrame(frame);
}
// Nothing to give back: the planes belong to the handle, and GetFrame has already moved on to the
// next picture.
void mwPlyRelCurFrm(MWPLY /*ply*/) {}
int32_t mwPlyIsNextFrmReady(MWPLY ply) { return ply != nullptr && ply->IsNextFrameReady() ? 1 : 0; }

// Must match the layout MovieCopyPicture writes, so it needs the frame's own width and height, not
// the handle's maximum. For 320 x 240, Cb starts at 76800 and Cr at 96000.
void mwPlyCalcYccPlane(void* buffer, int32_t width, int32_t height, MlSfdPlaneLayout* layout) {
    if (layout == nullptr) return;
    const size_t w = width > 0 ? size_t(width) : 0;
    const size_t h = height > 0 ? size_t(height) : 0;
    uint8_t* base = static_cast<uint8_t*>(buffer);
    layout->y = base;
    layout->cb = base != nullptr ? base + w * h : nullptr;
    layout->cr = base != nullptr ? base + w * h + (w / 2) * (h / 2) : nullptr;
    layout->yWidth = int32_t(w);
    layout->cbWidth = int32_t(w / 2);
    layout->crWidth = int32_t(w / 2);
}

int32_t mwPlyGetTotalFrmNum(MWPLY ply) { return ply != nullptr ? ply->TotalFrames() : 0; }
void mwPlyGetTime(MWPLY ply, int32_t* time, int32_t* unit) {
    if (ply != nullptr) {
        ply->GetTime(time, unit);
        return;
    }
    if (time != nullptr) *time = 0;
    if (unit != nullptr) *unit = 1;
}

int32_t mwPlyGetOutPan(MWPLY /*ply*/, int32_t /*channel*/) { return 0; }
int32_t mwPlyGetSyncMode(MWPLY /*ply*/) { return 0; }
int32_t mwPlyGetFrmSync(MWPLY /*ply*/) { return 0; }
int32_t mwPlyGetNumDecPool(MWPLY ply) { return ply != nullptr ? ply->Param().framePool : 0; }
int32_t mwPlyGetNumDropFrm(MWPLY ply) { return ply != nullptr ? ply->Dropped() : 0; }
int32_t mwPlyGetNumSkipDec(MWPLY /*ply*/) { return 0; }
// The same count as mwPlyGetNumDropFrm: a late picture is decoded and then not handed out.
int32_t mwPlyGetNumSkipDisp(MWPLY ply) { return ply != nullptr ? ply->Dropped() : 0; }
int32_t mwPlyFxGetCompoMode(MWPLY ply) { return ply != nullptr ? ply->Param().compositionMode : 0; }
// The values are kept for mwPlyFxGetLumiPrm; the player does not use them when it fills the
// planes.
void mwPlyFxSetLumiKey(MWPLY ply, int32_t in, int32_t out, int32_t key) {
    if (ply == nullptr) return;
    ply->lumiIn = in;
    ply->lumiOut = out;
    ply->lumiKey = key;
}
void mwPlyFxGetLumiPrm(MWPLY ply, int32_t* in, int32_t* out, int32_t* key) {
    if (in != nullptr) *in = ply != nullptr ? ply->lumiIn : 0;
    if (out != nullptr) *out = ply != nullptr ? ply->lumiOut : 0;
    if (key != nullptr) *key = ply != nullptr ? ply->lumiKey : 0;
}
void mwPlyFxGet3ValPrm(MWPLY /*ply*/, int32_t* zero, int32_t* half, int32_t* full) {
    if (zero != nullptr) *zero = 0;
    if (half != nullptr) *half = 0;
    if (full != nullptr) *full = 0;
}
