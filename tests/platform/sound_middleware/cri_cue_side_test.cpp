// The cue-sheet side of our middleware stand-in: heap, renderer, sound
// objects, players and cue sheets made by our cue-sheet builder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sound_middleware/cri_au_obj.h"
#include "platform/sound_middleware/cri_cue_sheet.h"
#include "platform/sound_middleware/cri_heap.h"
#include "platform/sound_middleware/cri_renderer.h"
#include "tools/formats/adx_encoder.h"
#include "tools/formats/utf_writer.h"

namespace {

// A 1000 Hz mono tone, by default 0.1 s long. The amplitude is in 16-bit units, so 16384 should
// come out of the renderer at 16384 / 32768 = 0.5.
std::vector<uint8_t> Tone(double amplitude, size_t frames = 4800, uint32_t rate = 48000) {
    const std::vector<int16_t> pcm = AdxTestSine(1000.0, amplitude, rate, frames, 1);
    AdxEncodeOptions o;
    o.sampleRate = rate;
    return AdxEncode(pcm.data(), frames, o);
}

// Makes a sheet with two cues, id and id + 1, on one waveform. Without withSynth the first cue
// names a synth that does not exist, while the second still plays.
std::vector<uint8_t> Sheet(uint32_t id, double amplitude, bool withSynth = true) {
    CueSheetBuilder b;
    b.AddCue(id, "cue", withSynth ? "synth" : "nowhere");
    b.AddCue(id + 1, "other", "synth");
    b.AddSynth("synth", "wave");
    b.AddElement("wave", Tone(amplitude));
    return b.Build();
}

// Builds the whole chain for each test: a heap inside one memory area, then the renderer, a sound
// object on it and a player on that. Sheets made by Load belong to the fixture, which destroys
// them after the object that may have them attached.
class CueSide : public ::testing::Test {
protected:
    void SetUp() override {
        area.reset(new uint8_t[kAreaSize]);
        heap = criHeap_Create(area.get(), kAreaSize);
        ASSERT_NE(heap, nullptr);
        renderer = CriSoundRendererBasic::Create(heap, 48000.0f, 128);
        ASSERT_NE(renderer, nullptr);
        renderer->SetMasterOutput(0);
        // The 20 matches the voices that a later test uses up: 20 starts succeed and the next one
        // fails.
        object = CriAuObj::Create(heap, renderer, "Tutorial", 20);
        ASSERT_NE(object, nullptr);
        player = CriAuPlayer::Create(object);
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        player->Destroy();
        object->Destroy();
        for (CriAuCueSheet* s : sheets) s->Destroy();
        renderer->Destroy();
        // Everything above was taken from the heap, so a count other than 0 means that something
        // was not given back. This has to be checked before the heap goes.
        EXPECT_EQ(criHeap_GetUsedCount(heap), 0u);
        criHeap_Destroy(heap);
    }
    CriAuCueSheet* Load(const std::vector<uint8_t>& bytes) {
        CriAuCueSheet* s = CriAuCueSheet::Create(heap);
        EXPECT_NE(s, nullptr);
        // The sheet keeps copies: the caller's memory is gone after the load.
        std::vector<uint8_t> copy = bytes;
        EXPECT_TRUE(s->LoadFromMemory("data", copy.data(), uint32_t(copy.size())));
        // Overwriting the buffer makes a sheet that still pointed into it play garbage, which the
        // level checks would notice.
        std::fill(copy.begin(), copy.end(), 0xEE);
        sheets.push_back(s);
        return s;
    }
    // Peak of channel 0 over n blocks of 128 frames; channels 0 and 1 equal.
    float RenderPeak(int blocks) {
        // Every block rendered moves the playing voices on by 128 frames, so calls within one test
        // follow one another in time and do not start from the beginning.
        float peak = 0;
        std::vector<float> buffers(8 * 128);
        float* channels[8];
        for (int c = 0; c < 8; ++c) channels[c] = &buffers[size_t(c) * 128];
        for (int b = 0; b < blocks; ++b) {
            // Starts at -1 so that the check for 0 passes only if Render writes the result.
            int32_t err = -1;
            EXPECT_EQ(renderer->Render(8, 128, channels, &err), 128);
            EXPECT_EQ(err, 0);
            for (int f = 0; f < 128; ++f) {
                peak = std::max(peak, std::fabs(channels[0][f]));
                EXPECT_EQ(channels[0][f], channels[1][f]);
                EXPECT_EQ(channels[7][f], 0.0f);
            }
        }
        return peak;
    }

    static constexpr uint32_t kAreaSize = 4 * 1024 * 1024;
    std::unique_ptr<uint8_t[]> area;
    CriHeap heap = nullptr;
    CriSoundRendererBasic* renderer = nullptr;
    CriAuObj* object = nullptr;
    CriAuPlayer* player = nullptr;
    std::vector<CriAuCueSheet*> sheets;
};

}  // namespace

TEST_F(CueSide, PlayedCueIsMixedAtItsLevelUntilItEnds) {
    object->AttachCueSheet(Load(Sheet(5, 16384.0)));
    player->SetCueId(5);
    EXPECT_TRUE(player->Start());
    EXPECT_EQ(object->GetNumPlayingVoices(), 1u);
    // Four blocks are 512 frames, and one period of the tone is 48 frames at 48 kHz, so the peak
    // is met several times.
    EXPECT_NEAR(RenderPeak(4), 0.5f, 0.03f);
    player->SetVolume(0.5f);
    EXPECT_NEAR(RenderPeak(4), 0.5f, 0.03f);  // not applied yet
    // A new volume reaches the voice that is already sounding only with this call.
    player->UpdateAll();
    EXPECT_NEAR(RenderPeak(4), 0.25f, 0.02f);
    // 4800 / 128 gives 37 blocks. With the 12 rendered above that is 49 blocks or 6272 frames,
    // beyond the cue's 4800.
    RenderPeak(4800 / 128);
    EXPECT_EQ(object->GetNumPlayingVoices(), 0u);
    EXPECT_EQ(RenderPeak(1), 0.0f);
}

TEST_F(CueSide, CueIdIsTakenFromTheFirstAttachedSheetThatHasIt) {
    CriAuCueSheet* quiet = Load(Sheet(9, 4000.0));
    CriAuCueSheet* loud = Load(Sheet(5, 16000.0));
    CriAuCueSheet* other = Load(Sheet(5, 30000.0));
    // This sheet has only ids 9 and 10. The search for 5 has to pass over it and then stop at the
    // next sheet, before the third, which has the id too.
    object->AttachCueSheet(quiet);
    object->AttachCueSheet(loud);
    object->AttachCueSheet(other);
    player->SetCueId(5);
    ASSERT_TRUE(player->Start());
    // About 0.49 for the second sheet; the third would give about 0.92.
    EXPECT_NEAR(RenderPeak(2), 16000.0f / 32768.0f, 0.03f);
    player->Stop();
    EXPECT_EQ(object->GetNumPlayingVoices(), 0u);

    // Detached, the next sheet with the id serves it; its voices stop.
    ASSERT_TRUE(player->Start());
    object->DetachCueSheet(loud);
    EXPECT_EQ(object->GetNumPlayingVoices(), 0u);
    ASSERT_TRUE(player->Start());
    EXPECT_NEAR(RenderPeak(2), 30000.0f / 32768.0f, 0.03f);
}

TEST_F(CueSide, CueWithoutSynthOrIdDoesNotPlay) {
    object->AttachCueSheet(Load(Sheet(5, 16000.0, false)));
    player->SetCueId(5);
    EXPECT_FALSE(player->Start());
    // An unknown id shows up at Start, not when it is set.
    player->SetCueId(77);
    EXPECT_FALSE(player->Start());
    player->SetCueId(6);  // the other cue has the synth
    EXPECT_TRUE(player->Start());
    EXPECT_EQ(object->GetNumPlayingVoices(), 1u);
}

TEST_F(CueSide, CuesOfOneWaveformShareItsSamples) {
    CriAuCueSheet* sheet = Load(Sheet(5, 1000.0));
    ASSERT_NE(sheet->FindCue(5), nullptr);
    ASSERT_NE(sheet->FindCue(6), nullptr);
    // Both cues name the same synth, so they lead to one waveform and the samples are not held
    // twice.
    EXPECT_EQ(sheet->FindCue(5)->waveform, sheet->FindCue(6)->waveform);
}

TEST_F(CueSide, SoundObjectHasTwentyVoices) {
    object->AttachCueSheet(Load(Sheet(5, 1000.0)));
    player->SetCueId(5);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(player->Start()) << i;
    // Nothing is rendered between the starts, so no voice can have ended. The 21st start is
    // refused and takes no voice away from the others.
    EXPECT_FALSE(player->Start());
    EXPECT_EQ(object->GetNumPlayingVoices(), 20u);
}

TEST_F(CueSide, SlowerWaveformsAreStretchedToTheOutputRate) {
    CueSheetBuilder b;
    b.AddCue(1, "slow", "s");
    b.AddSynth("s", "w");
    b.AddElement("w", Tone(10000.0, 2400, 24000));  // 0.1 s at 24 kHz
    object->AttachCueSheet(Load(b.Build()));
    player->SetCueId(1);
    ASSERT_TRUE(player->Start());
    // 2400 frames at 24 kHz become 4800 at 48 kHz. After 36 blocks, 4608 frames, the cue must
    // still sound; without stretching it would have ended at 2400.
    RenderPeak(4800 / 128 - 1);
    EXPECT_EQ(object->GetNumPlayingVoices(), 1u);
    // Two more blocks reach 4864 frames, just past the end.
    RenderPeak(2);
    EXPECT_EQ(object->GetNumPlayingVoices(), 0u);
}

TEST_F(CueSide, BadSheetOrFullHeapIsRefusedAndReported) {
    // A lambda handed over as a plain function pointer cannot capture, so the list is static. It
    // outlives the test body and is therefore cleared first.
    static std::vector<std::string> errors;
    errors.clear();
    criErr_SetCallbackFunction([](void*, const char* m) { errors.push_back(m); }, nullptr);
    CriAuCueSheet* s = CriAuCueSheet::Create(heap);
    std::vector<uint8_t> bytes = Sheet(5, 1000.0);
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(s->LoadFromMemory("data", bytes.data(), uint32_t(bytes.size())));
    EXPECT_EQ(s->CueCount(), 0u);
    EXPECT_FALSE(errors.empty());

    // A heap too small for the waveforms.
    std::vector<uint8_t> small(8 * 1024);
    // As 16-bit samples the 4800 frames alone need 9600 bytes, and this heap has 8192.
    CriHeap tiny = criHeap_Create(small.data(), uint32_t(small.size()));
    ASSERT_NE(tiny, nullptr);
    CriAuCueSheet* t = CriAuCueSheet::Create(tiny);
    const std::vector<uint8_t> big = Sheet(5, 1000.0);
    EXPECT_FALSE(t->LoadFromMemory("data", big.data(), uint32_t(big.size())));
    EXPECT_EQ(t->FindCue(5), nullptr);
    t->Destroy();
    // A load that failed partway must not leave blocks behind once the sheet is destroyed.
    EXPECT_EQ(criHeap_GetUsedCount(tiny), 0u);
    criHeap_Destroy(tiny);
    // Made without Load, this sheet is unknown to TearDown. It has to go here, or the heap count
    // there would not be 0.
    s->Destroy();
    criErr_SetCallbackFunction(nullptr, nullptr);
}

// A cue stopped while it sounds fades out over 5 ms: a level held at half
// of full scale, cut off, would step by half; faded, no frame steps by more
// than 1 % of full scale. The stopped voice no longer counts as playing.
TEST_F(CueSide, ACueStoppedPartwayFadesOutWithoutAClick) {
    std::vector<int16_t> held(4800, 16384);
    // The level rises over 240 frames, 5 ms, so the start itself steps by only about 0.002 of full
    // scale and does not hide a click at the stop.
    for (int i = 0; i < 240; ++i) held[size_t(i)] = int16_t(16384 * i / 240);
    CueSheetBuilder b;
    b.AddCue(5, "held", "synth");
    b.AddSynth("synth", "wave");
    b.AddElement("wave", AdxEncode(held.data(), held.size(), AdxEncodeOptions{}));
    object->AttachCueSheet(Load(b.Build()));
    player->SetCueId(5);
    ASSERT_TRUE(player->Start());
    std::vector<float> buffers(8 * 128);
    float* channels[8];
    for (int c = 0; c < 8; ++c) channels[c] = &buffers[size_t(c) * 128];
    // previous is carried across blocks, so a jump at a block border counts as well.
    float previous = 0.0f, step = 0.0f, last = 0.0f;
    for (int block = 0; block < 8; ++block) {
        // The stop comes after 512 of 4800 frames, so the sound cannot have ended by itself. The
        // four blocks that follow are 512 frames, more than the 240 of the fade.
        if (block == 4) {
            player->Stop();
            EXPECT_EQ(object->GetNumPlayingVoices(), 0u);
        }
        int32_t err = 0;
        renderer->Render(8, 128, channels, &err);
        for (int f = 0; f < 128; ++f) {
            step = std::max(step, std::fabs(channels[0][f] - previous));
            previous = channels[0][f];
        }
        if (block == 3) last = previous;
    }
    EXPECT_NEAR(last, 0.5f, 0.02f);   // it sounded until the stop
    EXPECT_EQ(previous, 0.0f);        // and is gone 5 ms after it
    EXPECT_LE(step, 0.01f);
    EXPECT_FALSE(object->IsPlaying(nullptr));
}
