/*
 * Encodes interleaved 16-bit samples as an ADX stream: a big-endian header with optional loop and
 * AINF fields, then 18-byte blocks of 32 samples, one per channel in turn, and a closing block per
 * channel. LayoutOf fixes the offsets first, because the header, the loop's byte positions and the
 * first block all depend on them. EncodeBlock then carries each channel's history from block to
 * block, so blocks must be encoded in order. The sine makers supply test input.
 */
#include "tools/formats/adx_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound_formats/adx_decoder.h"

namespace {

constexpr uint32_t kBlockSize = 18;
constexpr uint32_t kSamplesPerBlock = 32;

void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v >> 16);
    Put16(p + 2, v);
}

// Takes 64 bits so that scale times nibble plus prediction is limited before it is narrowed.
int32_t Saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, -32768, 32767)); }

// The last two decoded samples of one channel, newest first; both start at zero.
struct ChannelState {
    int32_t previous = 0;
    int32_t before = 0;
};

// Encodes 32 samples (stride apart) into one block, closed loop on the
// decoder's own history.
void EncodeBlock(const int16_t* samples, size_t stride, size_t count, int32_t c1, int32_t c2,
                 ChannelState* state, uint8_t* block) {
    // A short last block is padded with zeros, which are encoded like real samples.
    int32_t x[kSamplesPerBlock] = {};
    for (size_t i = 0; i < count; ++i) x[i] = samples[i * stride];
    // Pick the smallest scale that keeps every residual in range, trying the
    // open-loop estimate first and widening while the closed loop clips.
    int64_t peak = 0;
    {
        int32_t p = state->previous, b = state->before;
        for (uint32_t i = 0; i < kSamplesPerBlock; ++i) {
            const int64_t pred = (int64_t(c1) * p + int64_t(c2) * b) / 4096;
            peak = std::max<int64_t>(peak, std::llabs(x[i] - pred));
            b = p;
            p = x[i];
        }
    }
    // Rounds peak / 7 up, 7 being the largest positive nibble: a peak of 100 gives 15, which
    // reaches 105. The lower limit of 1 avoids dividing by zero on silence.
    int32_t scale = int32_t(std::clamp<int64_t>((peak + 6) / 7, 1, 8192));
    for (;;) {
        int32_t p = state->previous, b = state->before;
        uint8_t nibbles[kSamplesPerBlock];
        int64_t worst = 0;
        for (uint32_t i = 0; i < kSamplesPerBlock; ++i) {
            const int64_t pred = (int64_t(c1) * p + int64_t(c2) * b) / 4096;
            const double q = double(x[i] - pred) / scale;
            const int32_t v = int32_t(std::clamp<double>(std::lround(q), -8, 7));
            const int32_t out = Saturate(int64_t(scale) * v + pred);
            worst = std::max<int64_t>(worst, std::llabs(out - x[i]));
            nibbles[i] = uint8_t(v & 0xF);
            b = p;
            p = out;
        }
        // Rounding alone costs about half a scale, so an error above one full scale means a nibble
        // was clipped. At 8192 the block is taken whatever its error, which ends the loop.
        if (worst <= scale || scale >= 8192) {
            // Stored as scale - 1, so the field holds 0 to 8191.
            Put16(block, uint32_t(scale - 1));
            for (uint32_t i = 0; i < kSamplesPerBlock; i += 2)
                block[2 + i / 2] = uint8_t((nibbles[i] << 4) | nibbles[i + 1]);
            // History is saved only for the accepted try, so each retry starts from the same
            // state. It holds decoded values, not input, which keeps quantising errors from
            // building up unseen.
            state->previous = p;
            state->before = b;
            return;
        }
        // Grows by an eighth but by at least 1, as the division gives 0 below 8: 5 becomes 6, 80
        // becomes 90.
        scale = std::min(8192, scale + std::max(1, scale / 8));
    }
}

struct Layout {
    uint32_t loopAt;
    uint32_t infoAt;
    uint32_t dataOffset;
};

// Without a loop the info moves 20 bytes forward, into the unused loop space. For a version other
// than 4, info alone starts at 24 and ends at 56, so data starts at 62; with neither, data starts
// at 50.
Layout LayoutOf(const AdxEncodeOptions& o) {
    Layout l;
    l.loopAt = o.version == 4 ? 32 : 20;
    l.infoAt = l.loopAt + 24 - (o.loop ? 0 : 20);
    uint32_t fieldsEnd = l.loopAt + 24;
    if (o.info) fieldsEnd = std::max(fieldsEnd, l.infoAt + 32);
    // Six zero bytes close the header.
    l.dataOffset = fieldsEnd + 6;
    return l;
}

}  // namespace

// Shares LayoutOf with the encoder, so the two agree; the offset marks real info only when
// options.info is set.
uint32_t AdxEncodedInfoOffset(const AdxEncodeOptions& options) { return LayoutOf(options).infoAt; }

std::vector<uint8_t> AdxEncode(const int16_t* samples, size_t frames, const AdxEncodeOptions& o) {
    const Layout l = LayoutOf(o);
    const uint32_t channels = o.channels;
    const size_t groups = (frames + kSamplesPerBlock - 1) / kSamplesPerBlock;
    std::vector<uint8_t> out(l.dataOffset + (groups + 1) * kBlockSize * channels, 0);
    uint8_t* h = out.data();
    h[0] = 0x80;
    // The stored offset leaves out the header's first 4 bytes.
    Put16(h + 2, l.dataOffset - 4);
    h[4] = 3;
    h[5] = kBlockSize;
    h[6] = 4;
    h[7] = uint8_t(channels);
    Put32(h + 8, o.sampleRate);
    Put32(h + 12, uint32_t(frames));
    Put16(h + 16, o.cutoff);
    h[18] = o.version;
    h[19] = 0;
    if (o.loop) {
        const uint32_t groupBytes = kBlockSize * channels;
        uint8_t* p = h + l.loopAt;
        Put16(p + 0, kSamplesPerBlock);
        Put16(p + 2, 1);
        Put16(p + 6, 1);
        Put32(p + 8, o.loopStart);
        // Start rounds down to its block and end rounds up past its block. In mono with data at
        // 50, samples 64 and 100 give bytes 86 and 122.
        Put32(p + 12, l.dataOffset + (o.loopStart / kSamplesPerBlock) * groupBytes);
        Put32(p + 16, o.loopEnd);
        Put32(p + 20, l.dataOffset +
                          uint32_t((o.loopEnd + kSamplesPerBlock - 1) / kSamplesPerBlock) * groupBytes);
    }
    if (o.info) {
        uint8_t* p = h + l.infoAt;
        std::memcpy(p, "AINF", 4);
        // Counts the bytes after the tag and this length: 8 + 24 makes the 32 that LayoutOf
        // reserves.
        Put32(p + 4, 24);
        std::memcpy(p + 8, "generated-sound!", 16);
        Put16(p + 24, uint16_t(o.infoValues[0]));
        Put16(p + 28, uint16_t(o.infoValues[1]));
        Put16(p + 30, uint16_t(o.infoValues[2]));
    }

    int16_t c1 = 0, c2 = 0;
    AdxCoefficients(o.cutoff, o.sampleRate, &c1, &c2);
    // Room for two channels, so o.channels must be 1 or 2.
    ChannelState state[2];
    uint8_t* block = out.data() + l.dataOffset;
    for (size_t g = 0; g < groups; ++g) {
        const size_t first = g * kSamplesPerBlock;
        const size_t count = std::min<size_t>(kSamplesPerBlock, frames - first);
        for (uint32_t c = 0; c < channels; ++c) {
            EncodeBlock(samples + first * channels + c, channels, count, c1, c2, &state[c], block);
            block += kBlockSize;
        }
    }
    for (uint32_t c = 0; c < channels; ++c) {
        // 0x8001 lies outside the scale values EncodeBlock can store, so a closing block can't be
        // taken for sound.
        Put16(block, 0x8001);
        block += kBlockSize;
    }
    return out;
}

// Every channel gets the same wave. Values aren't clamped, so the amplitude must stay within
// 32767.
std::vector<int16_t> AdxTestSine(double frequency, double amplitude, uint32_t rate, size_t frames,
                                 uint8_t channels) {
    std::vector<int16_t> s(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * 3.14159265358979323846 * frequency * double(i) / rate);
        for (uint8_t c = 0; c < channels; ++c) s[i * channels + c] = int16_t(std::lround(v));
    }
    return s;
}

// Mono sine faded at both ends: a ramp of 4 gives gains 0, 0.25, 0.5 and 0.75. The loop ends by
// the middle, so a ramp longer than half the signal never reaches full gain, and a ramp of 0
// changes nothing.
std::vector<int16_t> AdxTestSineRamped(double frequency, double amplitude, uint32_t rate,
                                       size_t frames, size_t ramp) {
    std::vector<int16_t> s = AdxTestSine(frequency, amplitude, rate, frames, 1);
    for (size_t i = 0; i < ramp && 2 * i < frames; ++i) {
        const double g = double(i) / double(ramp);
        s[i] = int16_t(s[i] * g);
        s[frames - 1 - i] = int16_t(s[frames - 1 - i] * g);
    }
    return s;
}
