// The OpenAL sound output: rendered channels 0 and 1 converted to 16-bit and
// queued, 256 samples a buffer, on two mono sources left and right of the
// listener at 48000 Hz, with a ring of 8 blocks rendered ahead.
#pragma once

#include <AL/al.h>

#include <cstdint>

#include "platform/sound_middleware/al_functions.h"
#include "sound/output/smp_sound_output.h"

// What the output runs on: the OpenAL calls, the middleware's stream-side
// start-up and finish (which open and close the device and context), and
// whether a device is open (the stream side has said when none is: the output
// then fails without trying its sources).
struct SmpOutputBackend {
    const AlFunctions* al;
    int32_t (*streamInit)();
    void (*streamFinish)();
    bool (*hasDevice)();
};

class SmpSoundOutputOpenAL : public SmpSoundOutput {
public:
    static constexpr int32_t kChannels = 8;
    static constexpr int32_t kBlockFrames = 128;
    static constexpr int32_t kRingBlocks = 8;
    static constexpr int32_t kBuffersPerSource = 10;
    static constexpr int32_t kRefillLimit = 4;

    // The one instance, initialised when it is not (first call, after a
    // failed initialisation, after Finalize); null when that fails.
    static SmpSoundOutputOpenAL* GetInstance();
    // The backend used from the next initialisation on (null: OpenAL Soft and
    // the stand-in's stream side).
    static void SetBackend(const SmpOutputBackend* backend);

    void Finalize() override;
    void SetCallback(SmpRenderCallback callback, void* argument) override;
    int Start() override;
    void Stop() override;
    void Update() override;

    // Sample conversion of the output.
    static int16_t ToPcm(float x);

    // State for tests.
    bool IsPlaying() const { return m_playing != 0; }
    bool IsInitialised() const { return m_initialised != 0; }
    int32_t RingFilled() const { return m_ringFilled; }
    int32_t DirectRenders() const { return m_directRenders; }
    ALuint Source(int index) const { return m_sources[index]; }
    const int16_t* PcmBuffer(int index) const { return m_pcm[index]; }

private:
    SmpSoundOutputOpenAL() = default;
    bool Initialise();
    // Prints the OpenAL error pending, if any; true when there was one.
    bool CheckError(const char* step);
    void ResetRing();
    void RingPut();
    // The oldest block, or false when the ring is empty.
    bool RingTake(float** channels, int32_t* frames);
    void ReleaseSource(int index);

    const AlFunctions* m_al = nullptr;
    const SmpOutputBackend* m_backend = nullptr;
    int32_t m_playing = 0;
    uint8_t m_initialised = 0;
    SmpRenderCallback m_callback = nullptr;
    void* m_argument = nullptr;
    float m_direct[kChannels][kBlockFrames] = {};
    int16_t* m_pcm[2] = {};
    ALenum m_format = 0;
    int32_t m_channelsPerBuffer = 0;
    int32_t m_rate = 0;
    int32_t m_samplesPerBuffer = 0;
    int32_t m_bytesPerBuffer = 0;
    ALuint m_buffers[2][kBuffersPerSource] = {};
    ALuint m_sources[2] = {};
    float m_ring[kRingBlocks][kChannels][kBlockFrames] = {};
    int32_t m_ringFrames[kRingBlocks] = {};
    int32_t m_ringWrite = 0;
    int32_t m_ringRead = 0;
    int32_t m_ringFilled = 0;
    int32_t m_directRenders = 0;
};
