#include "sound/port/ar_platform_voice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "framework/core/debug.h"
#include "platform/sound_middleware/adx_stream_system.h"
#include "platform/sound_middleware/al_functions.h"
#include "platform/sound_middleware/al_source_fade.h"

namespace {

struct AlVoice {
    ALuint source = 0;
    ALuint buffer = 0;
    bool made = false;
    uint32_t rate = 0;  // 0: no sound loaded
    bool missingSaid = false;
    AlSourceFade fade;  // a stopped voice that was sounding fades out
    float gain = 1.0f;
};

AlVoice g_voices[kArPlatformVoices];
std::atomic<bool> g_noDeviceSaid{false};

const AlFunctions& VoiceAl() { return AlRealFunctions(); }

AlVoice* VoiceAt(int32_t voice) {
    return voice >= 0 && voice < kArPlatformVoices ? &g_voices[voice] : nullptr;
}

// The voice's source and buffer, made on first use; null without a device.
AlVoice* Made(int32_t voice) {
    AlVoice* v = VoiceAt(voice);
    if (v == nullptr || !AdxStreamSystemHasDevice()) return nullptr;
    if (v->made) return v;
    const AlFunctions& al = VoiceAl();
    al.getError();
    al.genSources(1, &v->source);
    if (al.getError() != AL_NO_ERROR) return nullptr;
    al.genBuffers(1, &v->buffer);
    if (al.getError() != AL_NO_ERROR) {
        al.deleteSources(1, &v->source);
        return nullptr;
    }
    al.sourcei(v->source, AL_SOURCE_RELATIVE, AL_TRUE);
    al.getError();
    v->made = true;
    return v;
}

// Pan -10000..10000 as a direction on the listener's front half.
void PlaceVoice(const AlVoice& v, int32_t pan) {
    const float x = std::clamp(pan / 10000.0f, -1.0f, 1.0f);
    VoiceAl().source3f(v.source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
}

float PitchOf(int32_t frequency, uint32_t rate) {
    return frequency > 0 ? std::clamp(float(frequency) / float(rate), 0.01f, 8.0f) : 1.0f;
}

void StopNow(AlVoice& v) {
    const AlFunctions& al = VoiceAl();
    v.fade.End();
    al.sourceStop(v.source);
    al.sourcef(v.source, AL_GAIN, v.gain);
    al.getError();
}

// Ends a fade that has run its course; `force` ends it at once.
void Settle(AlVoice& v, bool force) {
    if (v.fade.Active() && (force || v.fade.Done(VoiceAl(), v.source))) StopNow(v);
}

bool VoicePlay(int32_t voice, int32_t, int32_t, int32_t volume, int32_t frequency, int32_t pan) {
    if (!AdxStreamSystemHasDevice()) {
        if (!g_noDeviceSaid.exchange(true)) {
            PlWarningPrintf("[Ar] no sound device: port plays are silent\n");
        }
        return false;
    }
    AlVoice* v = VoiceAt(voice);
    if (v == nullptr) return false;
    if (!v->made || v->rate == 0) {
        if (!v->missingSaid) {
            v->missingSaid = true;
            PlWarningPrintf("[Ar] voice %d has no sound loaded: it cannot play (reported once)\n", voice);
        }
        return false;
    }
    Settle(*v, true);
    const AlFunctions& al = VoiceAl();
    v->gain = std::clamp(volume, 0, 127) / 127.0f;
    al.sourcef(v->source, AL_GAIN, v->gain);
    PlaceVoice(*v, pan);
    al.sourcef(v->source, AL_PITCH, PitchOf(frequency, v->rate));
    al.sourcePlay(v->source);
    return al.getError() == AL_NO_ERROR;
}

bool VoiceStop(int32_t voice) {
    AlVoice* v = VoiceAt(voice);
    if (v == nullptr) return false;
    if (!v->made || v->fade.Active()) return true;
    // Sounding: silenced now, stopped once the gain ramp has run.
    if (!v->fade.Start(VoiceAl(), v->source, v->rate)) StopNow(*v);
    return VoiceAl().getError() == AL_NO_ERROR;
}

bool VoiceIsPlaying(int32_t voice) {
    AlVoice* v = VoiceAt(voice);
    if (v == nullptr || !v->made) return false;
    Settle(*v, false);
    if (v->fade.Active()) return false;
    ALint state = 0;
    VoiceAl().getSourcei(v->source, AL_SOURCE_STATE, &state);
    VoiceAl().getError();
    return state == AL_PLAYING;
}

bool VoiceSetVolume(int32_t voice, int32_t volume) {
    AlVoice* v = VoiceAt(voice);
    if (v == nullptr || !v->made) return false;
    v->gain = std::clamp(volume, 0, 127) / 127.0f;
    if (!v->fade.Active()) VoiceAl().sourcef(v->source, AL_GAIN, v->gain);
    return VoiceAl().getError() == AL_NO_ERROR;
}

bool VoiceSetPan(int32_t voice, int32_t pan) {
    AlVoice* v = VoiceAt(voice);
    if (v == nullptr || !v->made) return false;
    PlaceVoice(*v, pan);
    return VoiceAl().getError() == AL_NO_ERROR;
}

bool VoiceSetFrequency(int32_t voice, int32_t frequency) {
    AlVoice* v = VoiceAt(voice);
    if (v == nullptr || !v->made || v->rate == 0 || frequency <= 0) return false;
    VoiceAl().sourcef(v->source, AL_PITCH, PitchOf(frequency, v->rate));
    return VoiceAl().getError() == AL_NO_ERROR;
}

bool VoiceLoad(int32_t voice, const uint8_t* samples, uint32_t frames, uint32_t rate) {
    AlVoice* v = Made(voice);
    if (v == nullptr) return false;
    const AlFunctions& al = VoiceAl();
    // A buffer cannot change under a source that holds it.
    Settle(*v, true);
    al.sourceStop(v->source);
    al.sourcei(v->source, AL_BUFFER, 0);
    v->rate = 0;
    v->missingSaid = false;
    if (samples == nullptr || frames == 0 || rate == 0) return al.getError() == AL_NO_ERROR;
    std::vector<int16_t> pcm(frames);
    for (uint32_t f = 0; f < frames; ++f) pcm[f] = int16_t(samples[2 * f] | (samples[2 * f + 1] << 8));
    al.bufferData(v->buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(frames * 2), ALsizei(rate));
    al.sourcei(v->source, AL_BUFFER, ALint(v->buffer));
    if (al.getError() != AL_NO_ERROR) return false;
    v->rate = rate;
    return true;
}

void VoiceReleaseAll() {
    const AlFunctions& al = VoiceAl();
    for (AlVoice& v : g_voices) {
        if (v.made) {
            al.sourceStop(v.source);
            al.sourcei(v.source, AL_BUFFER, 0);
            al.deleteSources(1, &v.source);
            al.deleteBuffers(1, &v.buffer);
            al.getError();
        }
        v = AlVoice{};
    }
}

const ArPlatformVoice kDefault = {VoicePlay,         VoiceStop, VoiceIsPlaying, VoiceSetVolume,
                                  VoiceSetPan,       VoiceSetFrequency, VoiceLoad, VoiceReleaseAll};
const ArPlatformVoice* g_current = &kDefault;

}  // namespace

const ArPlatformVoice& ArPlatformVoiceDefault() { return kDefault; }
void ArPlatformVoiceInstall(const ArPlatformVoice* table) {
    g_current = table != nullptr ? table : &kDefault;
}
const ArPlatformVoice& ArPlatformVoiceCurrent() { return *g_current; }
