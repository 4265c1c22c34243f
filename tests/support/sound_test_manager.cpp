/*
 * Starts the sound layers around a test, makes its tones and cue sheets in memory, and reports
 * which cues sound. The constructor notes which of the file system and file server it started
 * itself, and the destructor ends only those. LoadCommonSheet remembers the packed cues, and
 * TakeCues later asks IsPlaying about each of them.
 */
#include "tests/support/sound_test_manager.h"

#include <errno.h>

#include <mutex>

#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "platform/sound_middleware/cri_au_obj.h"
#include "platform/sound_middleware/cri_cue_sheet.h"
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"
#include "sound/port/ar_system.h"
#include "sound/system/sound_system.h"
#include "sound/system/sound_thread.h"
#include "tools/formats/adx_encoder.h"
#include "tools/formats/utf_writer.h"

// Names tie each chain together: number 5 gives cue "cue5", synth "cue5_synth" and element
// "cue5_wave", so a cue leads to its own mono tone.
std::vector<uint8_t> SoundTestCueSheet(const std::vector<SoundTestCue>& cues, size_t frames) {
    CueSheetBuilder b;
    for (const SoundTestCue& c : cues) {
        const std::string name = "cue" + std::to_string(c.number);
        b.AddCue(c.number, name, name + "_synth");
        b.AddSynth(name + "_synth", name + "_wave");
        const std::vector<int16_t> pcm = AdxTestSine(c.frequency, 8000.0, 48000, frames, 1);
        b.AddElement(name + "_wave", AdxEncode(pcm.data(), frames, AdxEncodeOptions{}));
    }
    return b.Build();
}

std::vector<uint8_t> SoundTestTone(double frequency, size_t frames) {
    const std::vector<int16_t> pcm = AdxTestSine(frequency, 8000.0, 48000, frames, 2);
    AdxEncodeOptions o;
    o.channels = 2;
    return AdxEncode(pcm.data(), frames, o);
}

namespace {

// Returns the error pthread_create gives when resources run out, so SoundInit sees a failed thread
// start.
int RefuseThread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

}  // namespace

SoundTestManager::SoundTestManager(const std::string& archiveDirectory, Thread thread) {
    const ArInitSettings settings{0, 0};
    ArInit(&settings);
    if (PlAdxIsInitialized() == 0) {
        PlAdxSystemConfig config{};
        config.maxHandles = 16;
        PlAdxSystemInit(&config, 0);
        m_ownsFileSystem = true;
    }
    const ArSetupConfig setup{0, 16};
    ArSystemSetup(&setup);
    if (PlFileServerGet() == nullptr) m_ownsFileServer = PlFileServerCreate() == 1;
    if (!archiveDirectory.empty()) {
        PlFileServerAssign("bgm+", PLFS_DEVICE_HOST, archiveDirectory.c_str(), 1);
    }
    // The refusal covers SoundInit alone; the hook is cleared right after it, so later thread
    // starts are not refused.
    if (thread == Thread::Off) SoundThreadSetCreate(RefuseThread);
    SoundInit();
    SoundThreadSetCreate(nullptr);
}

SoundTestManager::~SoundTestManager() {
    SoundShutdown();
    ArFinish();
    if (m_ownsFileSystem) PlAdxSystemFinish();
    ArRelease();
    PlFileServerUnassign("bgm+");
    if (m_ownsFileServer) PlFileServerDestroy();
}

void SoundTestManager::LoadCommonSheet(const std::vector<uint32_t>& cues) {
    std::vector<SoundTestCue> list;
    // The low 16 bits are the cue number: 0x00020005 gives 5. IsPlaying masks the same way.
    for (uint32_t c : cues) list.push_back({c & 0xFFFFu, 1000.0});
    const std::vector<uint8_t> sheet = SoundTestCueSheet(list, 48000);
    SoundCueSheetLoad(437, sheet.data(), uint32_t(sheet.size()));
    m_cues = cues;
}

bool SoundTestManager::IsPlaying(int32_t slot, uint32_t cue) const {
    SoundVoiceSlot* s = SoundValidSlot(slot);
    if (s == nullptr) return false;
    std::lock_guard<std::mutex> lock(SoundMutex());
    const CriCue* found = s->object->FindCue(cue & 0xFFFFu);
    return found != nullptr && s->object->IsPlaying(found->waveform);
}

std::vector<uint32_t> SoundTestManager::TakeCues(int32_t slot) {
    std::vector<uint32_t> playing;
    for (uint32_t c : m_cues) {
        if (IsPlaying(slot, c)) playing.push_back(c);
    }
    // IsPlaying takes and releases the mutex itself; holding this non-recursive lock across the
    // loop above would deadlock.
    if (SoundVoiceSlot* s = SoundValidSlot(slot)) {
        std::lock_guard<std::mutex> lock(SoundMutex());
        s->player->Stop();
    }
    return playing;
}
