// The ADX stream player calls: each takes the kit lock around the player.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/file/afs_reader.h"
#include "framework/file/sound_kit_files.h"
#include "platform/sound_middleware/adx_stream_player_state.h"
#include "platform/sound_middleware/adx_stream_system.h"

namespace {

constexpr uint32_t kMinRingSectors = 16;

// Holds the kit lock for a scope, so early returns release it too. Create holds it while
// AdxStreamRegister takes it again on the same thread, so the lock has to be one its owner can
// take twice.
class KitLock {
public:
    KitLock() { SkLock(); }
    ~KitLock() { SkUnlock(); }
    KitLock(const KitLock&) = delete;
    KitLock& operator=(const KitLock&) = delete;
};

// Space for the player object at the front of the work area, rounded up to a multiple of 64 so
// that the ring starts on such an offset: a size of 100 would give (100 + 63) & ~63 = 128.
uint32_t HeadBytes() { return (uint32_t(sizeof(AdxStreamPlayer)) + 63) & ~63u; }

// Builds the player inside the caller's work area, the object first and the ring behind it, so
// that memory must stay valid until adxt_Destroy. The size is checked up front because the
// unsigned subtraction below would wrap for a smaller area.
ADXT Create(int32_t maxChannels, bool positioned, void* work, int32_t workSize) {
    if (work == nullptr || maxChannels < 1 || maxChannels > 2 || workSize < adxt_MinWorkSize()) {
        AdxStreamNotifyError("E_ADXT: bad parameter (adxt_Create)");
        return nullptr;
    }
    KitLock lock;
    if (AdxStreamSystemInitCount() == 0) {
        AdxStreamNotifyError("E_ADXT: stream side not started (adxt_Create)");
        return nullptr;
    }
    uint8_t* base = static_cast<uint8_t*>(work);
    // Whole sectors only: 40000 bytes behind the head give 19 sectors, a ring of 38912 bytes, and
    // the rest stays unused.
    const uint32_t ringBytes =
        (uint32_t(workSize) - HeadBytes()) / AdxStreamPlayer::kSector * AdxStreamPlayer::kSector;
    ADXT player = new (base) AdxStreamPlayer(maxChannels, positioned, base + HeadBytes(), ringBytes);
    if (!AdxStreamRegister(player)) {
        // Placement new has no matching delete here, so the destructor is called by hand; the work
        // area stays the caller's.
        player->~AdxStreamPlayer();
        AdxStreamNotifyError("E_ADXT: too many players (adxt_Create)");
        return nullptr;
    }
    return player;
}

// The bytes of file `index` of an AFS image in memory, or null.
const uint8_t* MemoryMember(const void* afs, int32_t index) {
    const uint8_t* p = static_cast<const uint8_t*>(afs);
    if (p == nullptr || std::memcmp(p, "AFS", 3) != 0 || index < 0) return nullptr;
    // Builds a little-endian word from single bytes, so the image needs no alignment. The file
    // count sits at byte 4 and the table starts at byte 8 with 8 bytes per file, the first word
    // being the offset from the start of the image: file 2 is looked up at byte 24.
    auto load = [&](size_t at) {
        return uint32_t(p[at]) | (uint32_t(p[at + 1]) << 8) | (uint32_t(p[at + 2]) << 16) |
               (uint32_t(p[at + 3]) << 24);
    };
    if (uint32_t(index) >= load(4)) return nullptr;
    return p + load(8 + size_t(index) * 8);
}

// A cleared entry at the end of the list, or null (reported) when the list
// is full or the entry does not fit.
AdxStreamPlayer::Entry* NextEntry(ADXT adxt, bool fits, const char* caller) {
    if (adxt->entryCount >= ADXT_MAX_ENTRIES || !fits) {
        char message[96];
        std::snprintf(message, sizeof(message), "E_ADXT: entry refused (%s)", caller);
        AdxStreamNotifyError(message);
        return nullptr;
    }
    // The slot may still hold an entry from before adxt_ResetEntry, which only zeroes the count;
    // clearing it keeps an old path or id pair from mixing with the new one.
    AdxStreamPlayer::Entry* e = &adxt->entries[adxt->entryCount++];
    *e = AdxStreamPlayer::Entry{};
    return e;
}

}  // namespace

int32_t adxt_MinWorkSize() {
    return int32_t(HeadBytes() + kMinRingSectors * AdxStreamPlayer::kSector);
}

ADXT adxt_Create(int32_t maxChannels, void* work, int32_t workSize) {
    return Create(maxChannels, false, work, workSize);
}

ADXT adxt_Create3D(void* work, int32_t workSize) { return Create(1, true, work, workSize); }

void adxt_Destroy(ADXT adxt) {
    if (adxt == nullptr) return;
    // Leaves the table first, so that the stream thread cannot serve the player during or after
    // its destructor. The work area itself is not freed.
    AdxStreamUnregister(adxt);
    KitLock lock;
    adxt->~AdxStreamPlayer();
}

void adxt_StartAfs(ADXT adxt, int32_t ptid, int32_t flid) {
    if (adxt == nullptr) return;
    KitLock lock;
    // Back to the initial -1, so that an index from an earlier list start does not carry over to
    // this single file.
    adxt->currentEntry = -1;
    adxt->StartFile(AfsFileOpenById(ptid, flid), false);
}

void adxt_StartAfsLp(ADXT adxt, int32_t ptid, int32_t flid) {
    if (adxt == nullptr) return;
    KitLock lock;
    adxt->currentEntry = -1;
    adxt->StartFile(AfsFileOpenById(ptid, flid), true);
}

void adxt_StartFname(ADXT adxt, const char* path) {
    if (adxt == nullptr) return;
    KitLock lock;
    adxt->currentEntry = -1;
    adxt->StartFile(path != nullptr ? AfsFileOpenByName(path, 0) : nullptr, false);
}

void adxt_StartSeamless(ADXT adxt) {
    if (adxt == nullptr) return;
    KitLock lock;
    // The stop comes before the list is checked, so a call with an empty list still stops the
    // player and clears its counters.
    adxt->Stop();
    adxt->loopCount = 0;
    adxt->errorCode = ADXT_ERR_OK;
    adxt->framesQueued = 0;
    if (adxt->entryCount == 0) return;
    adxt->StartEntry(0);
}

void adxt_StartMem(ADXT adxt, const void* data) {
    if (adxt == nullptr) return;
    KitLock lock;
    adxt->currentEntry = -1;
    adxt->StartMemory(static_cast<const uint8_t*>(data), false);
}

void adxt_StartMemIdx(ADXT adxt, const void* afs, int32_t index) {
    if (adxt == nullptr) return;
    KitLock lock;
    adxt->currentEntry = -1;
    adxt->StartMemory(MemoryMember(afs, index), false);
}

void adxt_Stop(ADXT adxt) {
    if (adxt == nullptr) return;
    KitLock lock;
    adxt->Stop();
}

int32_t adxt_GetStat(ADXT adxt) {
    if (adxt == nullptr) return ADXT_STAT_STOP;
    KitLock lock;
    return adxt->status;
}

int32_t adxt_GetErrCode(ADXT adxt) {
    if (adxt == nullptr) return ADXT_ERR_OK;
    KitLock lock;
    return adxt->errorCode;
}

void adxt_SetOutVol(ADXT adxt, int32_t volume) {
    if (adxt == nullptr) return;
    KitLock lock;
    // Values out of range go to the nearer end: 100 becomes 0 and -2000 becomes -960.
    adxt->volume = std::clamp(volume, -960, 0);
    adxt->ApplyVolume();
}

int32_t adxt_GetOutVol(ADXT adxt) {
    if (adxt == nullptr) return -960;
    KitLock lock;
    return adxt->volume;
}

void adxt_SetOutPan(ADXT adxt, int32_t channel, int32_t pan) {
    if (adxt == nullptr || channel < 0 || channel > 1) return;
    KitLock lock;
    // ADXT_PAN_AUTO is a marker and not a position, so it bypasses the clamp; a position of 40
    // becomes 15.
    adxt->pan[channel] = pan == ADXT_PAN_AUTO ? pan : std::clamp(pan, -15, 15);
    adxt->ApplyPan();
}

int32_t adxt_GetOutPan(ADXT adxt, int32_t channel) {
    if (adxt == nullptr || channel < 0 || channel > 1) return 0;
    KitLock lock;
    return adxt->pan[channel];
}

void adxt_Pause(ADXT adxt, int32_t on) {
    if (adxt == nullptr) return;
    KitLock lock;
    adxt->paused = on != 0 ? 1 : 0;
    adxt->ApplyPause();
}

int32_t adxt_GetStatPause(ADXT adxt) {
    if (adxt == nullptr) return 0;
    KitLock lock;
    return adxt->paused;
}

void adxt_SetLpFlg(ADXT adxt, int32_t flag) {
    if (adxt == nullptr) return;
    KitLock lock;
    adxt->loopFlag = flag != 0 ? 1 : 0;
}

int32_t adxt_GetLpCnt(ADXT adxt) {
    if (adxt == nullptr) return 0;
    KitLock lock;
    return adxt->loopCount;
}

void adxt_SetSeamlessLp(ADXT adxt, int32_t flag) {
    if (adxt == nullptr) return;
    KitLock lock;
    adxt->seamlessLoop = flag != 0 ? 1 : 0;
}

void adxt_EntryFname(ADXT adxt, const char* path) {
    if (adxt == nullptr || path == nullptr) return;
    KitLock lock;
    // A path of at most 255 characters fits with its terminator; this test is what keeps the
    // strcpy below inside the entry.
    AdxStreamPlayer::Entry* e = NextEntry(adxt, std::strlen(path) < sizeof(AdxStreamPlayer::Entry::path),
                                          "adxt_EntryFname");
    if (e != nullptr) std::strcpy(e->path, path);
}

void adxt_EntryAfs(ADXT adxt, int32_t ptid, int32_t flid) {
    if (adxt == nullptr) return;
    KitLock lock;
    AdxStreamPlayer::Entry* e = NextEntry(adxt, true, "adxt_EntryAfs");
    if (e == nullptr) return;
    e->ptid = ptid;
    e->flid = flid;
}

void adxt_ResetEntry(ADXT adxt) {
    if (adxt == nullptr) return;
    KitLock lock;
    adxt->entryCount = 0;
}

int32_t adxt_GetNumFiles(ADXT adxt) {
    if (adxt == nullptr) return 0;
    KitLock lock;
    return adxt->entryCount;
}

void adxt_SetReloadSct(ADXT adxt, int32_t sectors) {
    if (adxt == nullptr) return;
    KitLock lock;
    // Zero and negative counts become 1.
    adxt->reloadSectors = std::max(1, sectors);
}

// Only stores the pointer and ignores the size argument.
void adxt_AttachAhx(ADXT adxt, void* work, int32_t) {
    if (adxt == nullptr) return;
    KitLock lock;
    adxt->ahxWork = work;
}

void adxt_DetachAhx(ADXT adxt) {
    if (adxt == nullptr) return;
    KitLock lock;
    adxt->ahxWork = nullptr;
}

int64_t adxt_GetDecSmpl(ADXT adxt) {
    if (adxt == nullptr) return 0;
    KitLock lock;
    return adxt->framesQueued;
}
