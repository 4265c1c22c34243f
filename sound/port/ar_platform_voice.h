// The platform voice operations the ports drive. They do nothing in this
// system and report success (a voice reports that it plays); a test may put
// a recording table in their place.
#pragma once

#include <cstdint>

struct ArPlatformVoice {
    bool (*play)(int32_t voice, int32_t option, int32_t reserved, int32_t volume, int32_t frequency,
                 int32_t pan);
    bool (*stop)(int32_t voice);
    bool (*isPlaying)(int32_t voice);
    bool (*setVolume)(int32_t voice, int32_t volume);
    bool (*setPan)(int32_t voice, int32_t pan);
    bool (*setFrequency)(int32_t voice, int32_t frequency);
};

const ArPlatformVoice& ArPlatformVoiceDefault();
// Null restores the default table.
void ArPlatformVoiceInstall(const ArPlatformVoice* table);
const ArPlatformVoice& ArPlatformVoiceCurrent();
