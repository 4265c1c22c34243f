/*
 * Brings the sound system up and down as a whole and keeps its two stream archives open, one for
 * music and one for voices. An archive is opened by a partition loader that is served until its
 * load ends, and then gets its ADX handle. SoundInit starts the stream system first, then the
 * archives, then the sound thread; SoundShutdown undoes this in reverse. The mix, enable and ready
 * values live in the shared SoundState.
 */
#include "sound/system/sound_system.h"

#include "board/backup/backup_mgr.h"
#include "engine/archive/afs_mount_progress.h"
#include "framework/file/adx_partition.h"
#include "framework/file/adx_system.h"
#include "platform/sound_middleware/adx_stream_system.h"
#include "sound/manager/sound_state.h"
#include "sound/port/ar_adx.h"
#include "sound/port/ar_system.h"
#include "sound/system/sound_thread.h"

namespace {

struct Archive {
    const char* device;
    const char* name;
    int32_t partition;
    int32_t files;
    int32_t handle;
};

constexpr Archive kBgm = {"bgm+", "bgm.afs", 0, 29, 0};
// Both voice archives use partition 1 and handle 1, so one takes the other's place, and closing by
// the Japanese entry's handle fits either.
constexpr Archive kVoiceJapanese = {"bgm+", "voice_jp.afs", 1, 1113, 1};
constexpr Archive kVoiceEnglish = {"bgm+", "voice_en.afs", 1, 1113, 1};

PlAdxPartition* g_bgmLoader = nullptr;
PlAdxPartition* g_voiceLoader = nullptr;
const char* g_voiceName = nullptr;
int32_t g_voiceOpens = 0;
bool g_streamSideHeld = false;

void IgnoreError(void*, const char*) {}

// Loader, load (serving until it ends), then the archive's stream handle.
PlAdxPartition* Open(const Archive& a) {
    const PlAdxPartitionDesc desc = {a.partition, a.files, nullptr};
    PlAdxPartition* loader = new PlAdxPartition(a.device, a.name, &desc);
    loader->StartLoad();
    while (loader->IsLoaded() == 0) SoundServer();
    ArAdxCreate(a.handle, 2, 48000, 0, nullptr, 0);
    return loader;
}

// Undoes Open in reverse: the handle first, then the loader, whose pointer is nulled so that
// SoundShutdown can tell it is closed.
void Close(PlAdxPartition** loader, int32_t handle) {
    ArAdxDestroy(handle);
    delete *loader;
    *loader = nullptr;
}

}  // namespace

void SoundServer() {
    DataBank_Server();
    PlAdxServerExecute();
    ArServer();
}

void SoundBgmBankOpen() {
    g_bgmLoader = Open(kBgm);
    SoundState& s = SoundStateGet();
    s.bgm.Reset();
    s.fadeActive = 0;
    s.fadeLength = 0.0f;
    s.fadeElapsed = 0.0f;
}

void SoundVoiceBankOpen(int32_t english) {
    const Archive& a = english != 0 ? kVoiceEnglish : kVoiceJapanese;
    g_voiceLoader = Open(a);
    g_voiceName = a.name;
    ++g_voiceOpens;
    SoundStateGet().voice.Reset();
}

void SoundBgmBankClose() { Close(&g_bgmLoader, kBgm.handle); }

void SoundVoiceBankClose() {
    Close(&g_voiceLoader, kVoiceJapanese.handle);
    g_voiceName = nullptr;
}

// SoundInit opens the Japanese voices, so the switch brings the open count to 2, even where the
// region keeps Japanese. Without a ready sound system nothing is reopened but the step still
// counts as done, until SoundInit clears the mark.
void SoundLanguageSwitchStep() {
    SoundState& s = SoundStateGet();
    if (s.languageSwitched != 0 || CBackupMgr::IsReady() == 0) return;
    if (s.ready != 0) {
        SoundVoiceBankClose();
        SoundVoiceBankOpen(IsOverseasRegion() != 0 ? 1 : 0);
    }
    s.languageSwitched = 1;
}

void SoundInit() {
    SoundState& s = SoundStateGet();
    if (s.ready != 0) return;
    // The stream side (device, context, stream thread) stays up for the
    // life of the sound system: the handles' players need it.
    AdxStreamSystemInit();
    g_streamSideHeld = true;
    ADXT_SetCbErr(IgnoreError, nullptr);
    g_voiceOpens = 0;
    s.languageSwitched = 0;
    SoundBgmBankOpen();
    SoundVoiceBankOpen(0);
    SoundThreadStart();
    s.currentBgm = -1;
    s.ready = 1;
    s.effectEnable = s.voiceEnable = s.bgmEnable = 1;
}

// The null tests and the held flag let this run without a start before it, or a second time.
void SoundShutdown() {
    SoundState& s = SoundStateGet();
    s.ready = 0;
    SoundThreadStop();
    if (g_voiceLoader != nullptr) SoundVoiceBankClose();
    if (g_bgmLoader != nullptr) SoundBgmBankClose();
    s.currentBgm = -1;
    if (g_streamSideHeld) AdxStreamSystemFinish();
    g_streamSideHeld = false;
}

const char* SoundVoiceArchiveName() { return g_voiceName; }
int32_t SoundVoiceArchiveOpens() { return g_voiceOpens; }
int32_t SoundIsReady() { return SoundStateGet().ready; }
