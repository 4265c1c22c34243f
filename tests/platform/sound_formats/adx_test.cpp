// ADX headers, coefficients and the block decoder, on streams of our encoder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/sound_formats/adx_decoder.h"
#include "platform/sound_formats/adx_header.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/adx_encoder.h"

namespace {

// Encodes a 1000 Hz sine with the rate and channels of the options. The default 640 frames fill
// exactly 20 blocks of 32 samples per channel, which the loop and end-mark tests count on.
std::vector<uint8_t> Encode(const AdxEncodeOptions& o, size_t frames = 640) {
    const std::vector<int16_t> pcm = AdxTestSine(1000.0, 12000.0, o.sampleRate, frames, o.channels);
    return AdxEncode(pcm.data(), frames, o);
}

// ADX words are big-endian, high byte first. Both bytes must lie inside the buffer, as nothing
// checks it.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}

}  // namespace

// The loop fields take 20 bytes ahead of the info block. For version 4 it sits at 56 with a loop
// and at 36 without, for version 3 at 44 and 24. The writer's offset and the reader's values are
// both checked; the -5 shows that values are read as signed.
TEST(AdxHeader, InfoBlockSitsTwentyBytesEarlierWithoutLoop) {
    for (uint8_t version : {3, 4}) {
        for (bool loop : {false, true}) {
            AdxEncodeOptions o;
            o.version = version;
            o.loop = loop;
            o.loopStart = 64;
            o.loopEnd = 320;
            o.info = true;
            o.infoValues[0] = -5;
            o.infoValues[1] = 300;
            o.infoValues[2] = 7;
            const std::vector<uint8_t> adx = Encode(o);
            const uint32_t expected = (version == 4 ? 56u : 44u) - (loop ? 0u : 20u);
            EXPECT_EQ(AdxEncodedInfoOffset(o), expected);
            AdxHeader h;
            ASSERT_TRUE(AdxReadHeader(adx.data(), adx.size(), &h));
            EXPECT_EQ(h.version, version);
            EXPECT_EQ(h.loop.count, loop ? 1 : 0);
            EXPECT_EQ(h.loop.enabled, loop);
            ASSERT_TRUE(h.info.present) << int(version) << " " << loop;
            EXPECT_EQ(h.info.values[0], -5);
            EXPECT_EQ(h.info.values[1], 300);
            EXPECT_EQ(h.info.values[2], 7);
            if (loop) {
                EXPECT_EQ(h.loop.startSample, 64u);
                EXPECT_EQ(h.loop.endSample, 320u);
                // Sample 64 is the start of the third block, 64 / 32 = 2, and a mono block takes
                // 18 bytes, so the loop starts 36 bytes into the data.
                EXPECT_EQ(h.loop.startByte, h.dataOffset + 2 * 18u);
            }
        }
    }
}

TEST(AdxHeader, ShortHeaderHasCutoffButNoVersion) {
    std::vector<uint8_t> adx = Encode(AdxEncodeOptions{});
    // The word at 2 sets where the data begins: 15 + 4 = 19. Cutting the header there leaves the
    // cutoff inside but not the version, so the version must read as absent and 0, even though its
    // byte is still in the buffer.
    Put16(adx, 2, 15);
    AdxHeader h;
    ASSERT_TRUE(AdxReadHeader(adx.data(), adx.size(), &h));
    EXPECT_EQ(h.cutoff, 500);
    EXPECT_FALSE(h.hasVersion);
    EXPECT_EQ(h.version, 0);
    EXPECT_FALSE(h.loop.enabled);
    EXPECT_EQ(h.dataOffset, 19u);

    // Two bytes less push the cutoff out as well, and it reads as 0. The header is still accepted.
    Put16(adx, 2, 13);
    ASSERT_TRUE(AdxReadHeader(adx.data(), adx.size(), &h));
    EXPECT_EQ(h.cutoff, 0);
}

TEST(AdxHeader, VersionFourHistoryIsRead) {
    AdxEncodeOptions o;
    o.version = 4;
    o.channels = 2;
    std::vector<uint8_t> adx = Encode(o);
    // History is two signed words per channel from byte 24: 24 and 26 for the first channel, 28
    // and 30 for the second. So byte 30 is history[1][1].
    Put16(adx, 24, uint16_t(-100));
    Put16(adx, 30, 55);
    AdxHeader h;
    ASSERT_TRUE(AdxReadHeader(adx.data(), adx.size(), &h));
    EXPECT_EQ(h.history[0][0], -100);
    EXPECT_EQ(h.history[1][1], 55);
}

// The stream has 640 samples. An end of 640 is allowed, as it points just past the last sample,
// and 641 is not. A bad loop doesn't refuse the stream: the header still reads and only the loop
// is turned off.
TEST(AdxHeader, LoopPointsPastTheStreamTurnTheLoopOff) {
    struct Case {
        uint32_t start, end;
        bool enabled;
    } cases[] = {{0, 640, true}, {64, 641, false}, {700, 800, false}, {300, 200, false}};
    for (const Case& c : cases) {
        AdxEncodeOptions o;
        o.loop = true;
        o.loopStart = c.start;
        o.loopEnd = c.end;
        const std::vector<uint8_t> adx = Encode(o);
        AdxHeader h;
        DebugCapture capture;
        ASSERT_TRUE(AdxReadHeader(adx.data(), adx.size(), &h));
        EXPECT_EQ(h.loop.enabled, c.enabled) << c.start << ".." << c.end;
    }
}

// Each case changes one byte of a good version 4 stream. The message is checked too, so a refusal
// for another reason doesn't pass.
TEST(AdxHeader, RefusesWhatCannotBePlayed) {
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
        const char* message;
    } cases[] = {
        {"zero bits", 6, 0, "bits per sample"},
        {"17 bits", 6, 17, "bits per sample"},
        {"block of 2", 5, 2, "block size"},
        {"no channel", 7, 0, "channel count"},
        {"3 channels", 7, 3, "channel count"},
        {"rate 0", 11, 0, "sampling rate 0"},
        {"AHX", 4, 0x10, "AHX"},
        {"scrambled", 19, 8, "scrambled"},
        {"not ADX", 0, 0x81, "not an ADX"},
    };
    for (const Case& c : cases) {
        AdxEncodeOptions o;
        o.version = 4;
        std::vector<uint8_t> adx = Encode(o);
        // The rate fills bytes 8 to 11 and a case sets only one byte, so the other three are
        // cleared here to make the whole rate 0.
        if (c.at == 11) {
            adx[8] = adx[9] = adx[10] = 0;
        }
        adx[c.at] = c.value;
        AdxHeader h;
        DebugCapture capture;
        EXPECT_FALSE(AdxReadHeader(adx.data(), adx.size(), &h)) << c.what;
        EXPECT_TRUE(capture.Contains(c.message)) << c.what << ": " << capture.Text();
    }
    // A header that is cut short.
    const std::vector<uint8_t> adx = Encode(AdxEncodeOptions{});
    AdxHeader h;
    DebugCapture capture;
    EXPECT_FALSE(AdxReadHeader(adx.data(), 30, &h));
    EXPECT_TRUE(capture.Contains("cut short"));
}

// Coefficients are fixed point with 12 fraction bits: 7400 is about 1.807 and -3342 about -0.816.
// The second is near -3342.6 before conversion, so it is cut toward zero; rounding to nearest
// would give -3343 and fail.
TEST(AdxDecoder, CoefficientsOfFiveHundredHertz) {
    int16_t c1 = 0, c2 = 0;
    AdxCoefficients(500, 48000, &c1, &c2);
    EXPECT_EQ(c1, 7400);
    EXPECT_EQ(c2, -3342);
}

// ADX is lossy, so the test bounds the error instead of asking for equal samples: 160 for the root
// mean square and 800 for the worst sample, against an amplitude of 16000.
TEST(AdxDecoder, SineRoundTripsWithinASmallError) {
    for (uint8_t version : {3, 4}) {
        for (uint8_t channels : {1, 2}) {
            AdxEncodeOptions o;
            o.version = version;
            o.channels = channels;
            const size_t frames = 4800;
            const std::vector<int16_t> pcm = AdxTestSine(1000.0, 16000.0, 48000, frames, channels);
            const std::vector<uint8_t> adx = AdxEncode(pcm.data(), frames, o);
            std::vector<int16_t> out;
            AdxHeader h;
            ASSERT_TRUE(AdxDecodeAll(adx.data(), adx.size(), &h, &out));
            // Equal sizes also show that the closing end-marked group adds no samples.
            ASSERT_EQ(out.size(), pcm.size());
            double error = 0;
            int worst = 0;
            for (size_t i = 0; i < out.size(); ++i) {
                const int d = std::abs(int(out[i]) - int(pcm[i]));
                error += double(d) * d;
                worst = std::max(worst, d);
            }
            const double rms = std::sqrt(error / double(out.size()));
            EXPECT_LT(rms, 16000.0 * 0.01) << int(version) << "/" << int(channels);
            EXPECT_LT(worst, 16000 / 20);
        }
    }
}

// A scale word with its top bit set marks the end, in whichever channel's block it stands.
TEST(AdxDecoder, EndMarkedScaleWordEndsTheStream) {
    AdxEncodeOptions o;
    o.channels = 2;
    const std::vector<uint8_t> adx = Encode(o, 640);
    AdxHeader h;
    ASSERT_TRUE(AdxReadHeader(adx.data(), adx.size(), &h));
    AdxDecoder decoder;
    decoder.Reset(h);
    int16_t out[64];
    // The encoder closes the stream with an end-marked group after the last.
    const size_t last = h.dataOffset + 20 * decoder.GroupBytes();
    EXPECT_EQ(decoder.DecodeGroup(adx.data() + last, out), 0u);

    // A mark in the second channel's block of group 3 ends the stream there.
    std::vector<uint8_t> cut = adx;
    // Groups count from 0 and a block is 18 bytes, so the extra 18 reaches the second channel's
    // block of the fourth group. That whole group is dropped, the first channel's good block
    // included, leaving 3 groups of 32 samples in 2 channels.
    Put16(cut, h.dataOffset + 3 * decoder.GroupBytes() + 18, 0x8000);
    std::vector<int16_t> pcm;
    ASSERT_TRUE(AdxDecodeAll(cut.data(), cut.size(), &h, &pcm));
    EXPECT_EQ(pcm.size(), 3u * 32u * 2u);
}
