// The platform voices the ports drive: one OpenAL source per voice, each
// playing the sound that the SE voice table loaded into it (the entry of
// the current SE package that the voice was given to). Volume is 0 to 127,
// pan -10000 (left) to 10000 (right), frequency in Hz (the sound plays at
// its own rate for 0 or less). Where a voice cannot play (no sound device,
// no sound loaded) its play fails and says so once: for the process when
// there is no device, for the voice when it has no sound. A voice stopped
// while it sounds fades out over 1/20 s of its samples before its source
// stops. A test may put a recording table in their place.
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
    // Gives the voice its sound (mono 16-bit little-endian samples, copied);
    // null samples take it away. False when it cannot be had. Optional.
    bool (*load)(int32_t voice, const uint8_t* samples, uint32_t frames, uint32_t rate);
    // Lets go of every voice's source and sound (the layer's finish). Optional.
    void (*releaseAll)();
};

constexpr int32_t kArPlatformVoices = 160;

// The OpenAL voices.
const ArPlatformVoice& ArPlatformVoiceDefault();
// Null restores the default table.
void ArPlatformVoiceInstall(const ArPlatformVoice* table);
const ArPlatformVoice& ArPlatformVoiceCurrent();
