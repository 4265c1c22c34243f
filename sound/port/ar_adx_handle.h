// An ADX stream handle of the audio-port layer: one middleware stream player
// on a work area, with a volume curve, a fade, pan, pause and loop.
#pragma once

#include <cstdint>

#include "framework/core/object.h"
#include "platform/sound_middleware/adx_stream_player.h"

enum : int32_t {
    AR_ADX_OWNS_WORK = 0x1,
    AR_ADX_ERROR = 0x2,
    AR_ADX_SEAMLESS = 0x4,
    AR_ADX_FADING = 0x8,
    AR_ADX_FADE_RISING = 0x10,
    AR_ADX_FADE_STOP = 0x20,
    AR_ADX_3D = 0x40,
    AR_ADX_LOOP = 0x80,
};

constexpr int32_t kArVolumeMin = -960;
constexpr int32_t kArAhxWorkSize = 12288;

// Work-area bytes of a normal handle (c channels, rate r, n references) and
// of a 3-D handle.
int32_t ArAdxWorkSize(int32_t channels, int32_t rate, int32_t references);
int32_t ArAdx3DWorkSize(int32_t rate, int32_t references);
// Linear volume 0..1 to middleware volume between the bounds, and back.
int32_t ArVolumeToRaw(float volume, int32_t loudest, int32_t quietest);
float ArRawToVolume(int32_t raw, int32_t loudest, int32_t quietest);
// A player error code as the handle records it: 0, -1, -2 or -999.
int32_t ArAdxMapPlayerError(int32_t code);

class ArAdxHandle : public PlObject {
public:
    ArAdxHandle() = default;
    ~ArAdxHandle() override { ReleasePlayer(); }

    // Makes a player (3-D when asked) on the given or a new work area: 0,
    // -0x80008 when the area cannot be had or the player not made.
    int32_t Create(bool positioned, int32_t channels, int32_t rate, int32_t references, void* work,
                   int32_t reloadSectors, int16_t loudest, int16_t quietest);
    void ReleasePlayer();
    // One update: error, fade and status; 1 when the player is idle.
    int32_t Update();
    void Fade(int32_t passes, bool stopAtEnd, float target);
    void SetVolume(float volume);
    float GetVolume() const;
    void SetRawVolume(int32_t raw);

    ADXT Player() const { return m_player; }
    int32_t flags = 0;
    int32_t status = 0;
    int32_t paused = 0;
    char* path = nullptr;
    void* work = nullptr;
    int32_t workSize = 0;
    void* ahxWork = nullptr;
    int32_t ahxWorkSize = 0;
    int32_t channels = 2;
    int32_t references = 1;
    int32_t rate = 48000;
    int32_t lastError = 0;
    int16_t loudest = 0;
    int16_t quietest = kArVolumeMin;
    int32_t fadeLength = 0;
    int32_t fadeCounter = 0;
    float fadeStart = 0.0f;
    float fadeTarget = 0.0f;

private:
    ADXT m_player = nullptr;
};
