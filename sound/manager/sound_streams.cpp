// Music and spoken lines on the ADX stream handles, mix levels and enables.
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"
#include "sound/manager/voice_id_table.h"
#include "sound/port/ar_adx.h"

namespace {

constexpr int32_t kBgmHandle = 0;
constexpr int32_t kVoiceHandle = 1;
constexpr int32_t kBgmPartition = 0;
constexpr int32_t kVoicePartition = 1;

struct MixPreset {
    float bgm, voice, effect;
};
constexpr MixPreset kPresets[] = {
    {0.97f, 0.97f, 0.97f},
    {0.873f, 0.873f, 0.7275f},
    {0.776f, 0.776f, 0.485f},
    {0.679f, 0.679f, 0.2425f},
    {0.0f, 0.0f, 0.0f},
};

}  // namespace

void SoundBgmPlay(int32_t file) {
    SoundState& s = SoundStateGet();
    // Recorded before the enable check, so a track requested while music is off starts once
    // SoundSetBgmEnable turns it on.
    s.currentBgm = file;
    if (s.bgmEnable == 0) return;
    // A fade still marked active from the previous track is cancelled so that it does not carry
    // over to the new one.
    s.fadeActive = 0;
    s.fadeLength = 0.0f;
    s.fadeElapsed = 0.0f;
    ArAdxSetVolume(kBgmHandle, s.bgm.level * s.bgm.master);
    ArAdxStop(kBgmHandle);
    ArAdxStartAfs(kBgmHandle, kBgmPartition, file, 0);
    SoundTraceStart("music", file);
}

void SoundBgmStop() {
    ArAdxStop(kBgmHandle);
    SoundStateGet().currentBgm = -1;
}

void SoundBgmFadeOut(float length) {
    // The negated test also turns away NaN, besides zero and negative lengths.
    if (!(length > 0.0f)) return;
    SoundState& s = SoundStateGet();
    s.fadeActive = 1;
    s.fadeLength = length;
    s.fadeElapsed = 0.0f;
}

int32_t SoundGetCurrentBgm(int32_t* file) {
    const int32_t current = SoundStateGet().currentBgm;
    if (current < 0) return 0;
    if (file != nullptr) *file = current;
    return 1;
}

// Only master changes; the preset's level is a separate factor. Volume 1.0 under preset 0 gives
// 0.97 x 0.97 = 0.9409.
void SoundSetBgmVolume(float volume) { SoundStateGet().bgm.master = volume * kSoundGroupScale; }
void SoundSetVoiceVolume(float volume) { SoundStateGet().voice.master = volume * kSoundGroupScale; }
void SoundSetEffectVolume(float volume) {
    SoundStateGet().effect.master = volume * kSoundGroupScale;
}

void SoundSetMixPreset(int32_t mode) {
    if (mode < 0 || mode >= int32_t(sizeof(kPresets) / sizeof(kPresets[0]))) return;
    SoundState& s = SoundStateGet();
    s.bgm.level = kPresets[mode].bgm;
    s.voice.level = kPresets[mode].voice;
    s.effect.level = kPresets[mode].effect;
}

void SoundVoiceStreamPlay(int32_t file) {
    if (SoundStateGet().voiceEnable == 0) return;
    ArAdxStartAfs(kVoiceHandle, kVoicePartition, file, 0);
    SoundTraceStart("line", file);
}

void SoundPlayVoiceById(int32_t voiceId) {
    const int32_t file = SoundVoiceFileOfId(voiceId);
    // File 0 is a real file, the one for id 100001, so only the -1 of an id without a row is
    // dropped.
    if (file >= 0) SoundVoiceStreamPlay(file);
}

void SoundVoiceStreamStop() { ArAdxStop(kVoiceHandle); }

void SoundStopVoices() {
    ArAdxStop(kVoiceHandle);
    SoundStopVoicePlayers();
}

void SoundStopAll() {
    ArAdxStop(kBgmHandle);
    // Forgetting the track keeps a later SoundSetBgmEnable from starting it again.
    SoundStateGet().currentBgm = -1;
    SoundStopVoices();
}

void SoundSetEffectEnable(int32_t flag) {
    SoundStateGet().effectEnable = flag;
    if (flag == 0) SoundStopVoicePlayers();
}

// Turning music off keeps currentBgm, so turning it on starts that track anew through
// SoundBgmPlay.
void SoundSetBgmEnable(int32_t flag) {
    SoundState& s = SoundStateGet();
    s.bgmEnable = flag;
    if (flag == 0) {
        ArAdxStop(kBgmHandle);
    } else if (s.currentBgm >= 0) {
        SoundBgmPlay(s.currentBgm);
    }
}

void SoundSetVoiceEnable(int32_t flag) {
    SoundStateGet().voiceEnable = flag;
    if (flag == 0) ArAdxStop(kVoiceHandle);
}
