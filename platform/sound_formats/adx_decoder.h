// ADX block decoder: scale word plus signed samples per block, each output
// predicted from the channel's two previous outputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound_formats/adx_header.h"

// The two 12-bit fixed-point prediction coefficients of a cut-off frequency
// at a sampling rate.
void AdxCoefficients(uint32_t cutoff, uint32_t rate, int16_t* coefficient1, int16_t* coefficient2);

class AdxDecoder {
public:
    // Takes the layout, coefficients and initial history of a checked header.
    void Reset(const AdxHeader& header);

    // Bytes of one group: one block per channel, channel 0 first.
    uint32_t GroupBytes() const { return m_blockSize * m_channels; }
    uint32_t FramesPerGroup() const { return m_samplesPerBlock; }
    uint32_t Channels() const { return m_channels; }

    // Decodes one group into FramesPerGroup() interleaved frames; 0 when a
    // block's scale word marks the end of the stream.
    uint32_t DecodeGroup(const uint8_t* group, int16_t* out);

private:
    uint32_t m_blockSize = 18;
    uint32_t m_bits = 4;
    uint32_t m_channels = 1;
    uint32_t m_samplesPerBlock = 32;
    int32_t m_coefficient1 = 0;
    int32_t m_coefficient2 = 0;
    int32_t m_previous[2] = {};
    int32_t m_beforePrevious[2] = {};
};

// Decodes a whole stream held in memory (its total sample count at most, or
// up to the end mark or the end of the bytes) into interleaved samples.
// False with a message when the header is refused.
bool AdxDecodeAll(const uint8_t* data, size_t size, AdxHeader* header, std::vector<int16_t>* out);
