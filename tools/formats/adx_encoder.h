// ADX stream encoder: 4-bit samples in 18-byte blocks with the prediction of
// the header's cut-off, versions 3 and 4, an optional loop and "AINF" block,
// closed by an end-marked block per channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct AdxEncodeOptions {
    uint32_t sampleRate = 48000;
    uint8_t channels = 1;
    uint16_t cutoff = 500;
    uint8_t version = 3;  // 3 or 4
    bool loop = false;
    uint32_t loopStart = 0;  // in samples
    uint32_t loopEnd = 0;
    bool info = false;  // write an "AINF" block
    int16_t infoValues[3] = {0, 0, 0};
};

// Encodes `frames` interleaved frames.
std::vector<uint8_t> AdxEncode(const int16_t* samples, size_t frames, const AdxEncodeOptions& options);

// Offset of the "AINF" block the encoder writes for these options.
uint32_t AdxEncodedInfoOffset(const AdxEncodeOptions& options);

// A sine of the frequency and amplitude, interleaved over the channels.
std::vector<int16_t> AdxTestSine(double frequency, double amplitude, uint32_t rate, size_t frames,
                                 uint8_t channels);
// The same mono sine rising from and falling to silence over `ramp` frames
// at its ends, so that it starts and stops without a click.
std::vector<int16_t> AdxTestSineRamped(double frequency, double amplitude, uint32_t rate,
                                       size_t frames, size_t ramp);
