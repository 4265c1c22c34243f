/*
 * Turns ADX blocks into interleaved 16-bit samples, one group at a time, with a two-tap predictor
 * per channel. Reset derives the coefficients and loads the starting history from the header, and
 * must come before DecodeGroup, because each group continues from the outputs the previous one
 * left. Groups therefore have to be fed in stream order. AdxDecodeAll runs the sequence over a
 * stream in memory and trims the last group to the declared sample count.
 */
#include "platform/sound_formats/adx_decoder.h"

#include <algorithm>
#include <cmath>

#include "platform/sound_formats/be_bytes.h"

void AdxCoefficients(uint32_t cutoff, uint32_t rate, int16_t* coefficient1, int16_t* coefficient2) {
    const double pi = 3.14159265358979323846;
    const double a = std::sqrt(2.0) - std::cos(2.0 * pi * double(cutoff) / double(rate));
    const double b = std::sqrt(2.0) - 1.0;
    // a - b equals 1 - cos, which is not negative, so the root is real. A cut-off of 500 at 44100
    // gives c of about 0.8953 and coefficients 7334 and -3283; a cut-off of 0 gives c = 1, hence
    // 8192 and -4096.
    const double c = (a - std::sqrt((a + b) * (a - b))) / b;
    *coefficient1 = int16_t(int32_t(2.0 * c * 4096.0));
    *coefficient2 = int16_t(int32_t(-c * c * 4096.0));
}

void AdxDecoder::Reset(const AdxHeader& header) {
    m_blockSize = header.blockSize;
    m_bits = header.bitsPerSample;
    m_channels = header.channels;
    m_samplesPerBlock = header.SamplesPerBlock();
    int16_t c1 = 0, c2 = 0;
    AdxCoefficients(header.cutoff, header.sampleRate, &c1, &c2);
    m_coefficient1 = c1;
    m_coefficient2 = c2;
    for (int c = 0; c < 2; ++c) {
        m_previous[c] = header.history[c][0];
        m_beforePrevious[c] = header.history[c][1];
    }
}

uint32_t AdxDecoder::DecodeGroup(const uint8_t* group, int16_t* out) {
    for (uint32_t c = 0; c < m_channels; ++c) {
        // The scale words of all channels are tested before any block is decoded, so an end mark
        // leaves the history and out untouched.
        if (LoadBe16(group + c * m_blockSize) & 0x8000) return 0;
    }
    const uint32_t mask = (1u << m_bits) - 1;
    const uint32_t sign = 1u << (m_bits - 1);
    for (uint32_t c = 0; c < m_channels; ++c) {
        const uint8_t* block = group + c * m_blockSize;
        const int32_t scale = int32_t(LoadBe16(block) & 0x1FFF) + 1;
        const uint8_t* bits = block + 2;
        int32_t previous = m_previous[c];
        int32_t before = m_beforePrevious[c];
        uint32_t bitPos = 0;
        for (uint32_t i = 0; i < m_samplesPerBlock; ++i) {
            // Samples are packed most significant bit first.
            uint32_t raw = 0;
            for (uint32_t k = 0; k < m_bits; ++k, ++bitPos) {
                raw = (raw << 1) | ((bits[bitPos >> 3] >> (7 - (bitPos & 7))) & 1u);
            }
            raw &= mask;
            // Two's complement sign extension: with 4 bits, raw 15 gives 15 - 15 - 1 = -1 and raw
            // 8 gives -8.
            const int32_t value = (raw & sign) ? int32_t(raw) - int32_t(mask) - 1 : int32_t(raw);
            const int64_t prediction =
                (int64_t(m_coefficient1) * previous + int64_t(m_coefficient2) * before) / 4096;
            int64_t sample = int64_t(scale) * value + prediction;
            if (sample > 32767) sample = 32767;
            if (sample < -32768) sample = -32768;
            out[i * m_channels + c] = int16_t(sample);
            // The clamped value, not the raw sum, feeds the next prediction.
            before = previous;
            previous = int32_t(sample);
        }
        m_previous[c] = previous;
        m_beforePrevious[c] = before;
    }
    return m_samplesPerBlock;
}

bool AdxDecodeAll(const uint8_t* data, size_t size, AdxHeader* header, std::vector<int16_t>* out) {
    out->clear();
    if (!AdxReadHeader(data, size, header)) return false;
    AdxDecoder decoder;
    decoder.Reset(*header);
    const size_t group = decoder.GroupBytes();
    const size_t channels = decoder.Channels();
    size_t frames = 0;
    std::vector<int16_t> block(size_t(decoder.FramesPerGroup()) * channels);
    for (size_t at = header->dataOffset; at + group <= size && frames < header->totalSamples;
         at += group) {
        const uint32_t got = decoder.DecodeGroup(data + at, block.data());
        if (got == 0) break;
        // With 100 samples declared and 32 per block, the fourth group adds only 4 frames.
        const size_t take = std::min<size_t>(got, header->totalSamples - frames);
        out->insert(out->end(), block.begin(), block.begin() + take * channels);
        frames += take;
    }
    return true;
}
