// The ADX sound of a movie: bytes from the stream's audio packets are
// decoded as they arrive and queued on an OpenAL source of the handle (none
// without a sound device: the sound is then dropped).
#pragma once

#include <AL/al.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound_formats/adx_decoder.h"

class MovieAudio {
public:
    MovieAudio();
    ~MovieAudio();
    MovieAudio(const MovieAudio&) = delete;
    MovieAudio& operator=(const MovieAudio&) = delete;

    // A new ADX stream follows (the next file); queued sound keeps playing.
    void NewStream();
    // Stops the source and drops everything.
    void Stop();
    // Stream bytes in order; false when the ADX header is refused.
    bool Feed(const uint8_t* data, size_t size);
    // Queues decoded sound; plays while `playing`, else holds the source.
    void Serve(bool playing);
    // -960..0 in 0.1 dB: gain 10^(volume / 200).
    void SetVolume(int32_t volume);
    // True while less than the source's queue of decoded sound is held.
    bool Wants() const;

private:
    static constexpr int kBuffers = 4;
    static constexpr uint32_t kBufferFrames = 2048;

    std::vector<uint8_t> m_bytes;
    size_t m_used = 0;
    bool m_headerDone = false;
    bool m_streamEnded = false;
    AdxHeader m_header;
    AdxDecoder m_decoder;
    uint64_t m_samplesLeft = 0;
    std::vector<int16_t> m_pcm;  // interleaved, m_pcmAt frames already queued
    size_t m_pcmAt = 0;
    uint32_t m_channels = 1;
    uint32_t m_rate = 48000;

    ALuint m_source = 0;
    ALuint m_buffers[kBuffers] = {};
    ALuint m_free[kBuffers] = {};
    int m_freeCount = 0;
    bool m_hasSource = false;
};
