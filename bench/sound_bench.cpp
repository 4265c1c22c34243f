// The sound path's hot spots: ADX decoding of a 2-channel 48 kHz stream (as
// a multiple of real time), one 128-frame render of 64 voices (as a share of
// the 1/60 s sound pass) and the cue lookup of a play over 20 cue sheets.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sound_middleware/cri_au_obj.h"
#include "platform/sound_middleware/cri_cue_sheet.h"
#include "platform/sound_middleware/cri_heap.h"
#include "platform/sound_middleware/cri_renderer.h"
#include "platform/sound_formats/adx_decoder.h"
#include "tools/formats/adx_encoder.h"
#include "tools/formats/utf_writer.h"

namespace {

// The channel count goes to both the sine generator and the encoder options, because the encoder
// has to read the samples in the layout they were generated in.
std::vector<uint8_t> Tone(size_t frames, uint8_t channels, double frequency = 440.0) {
    const std::vector<int16_t> pcm = AdxTestSine(frequency, 12000.0, 48000, frames, channels);
    AdxEncodeOptions o;
    o.channels = channels;
    return AdxEncode(pcm.data(), frames, o);
}

// Ten seconds of stereo are encoded once before the loop, so the timing covers decoding alone.
void BM_AdxDecodeStereo48k(benchmark::State& state) {
    const size_t frames = 48000 * 10;
    const std::vector<uint8_t> adx = Tone(frames, 2);
    std::vector<int16_t> pcm;
    AdxHeader header;
    for (auto _ : state) {
        AdxDecodeAll(adx.data(), adx.size(), &header, &pcm);
        benchmark::DoNotOptimize(pcm.data());
    }
    // Seconds of audio decoded per second: the multiple of real time.
    state.counters["x_realtime"] = benchmark::Counter(10.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AdxDecodeStereo48k)->Unit(benchmark::kMillisecond);

// The member order matters: the heap is laid over area, and the renderer is created from the heap,
// so each initialiser needs the one before it.
struct Rig {
    std::unique_ptr<uint8_t[]> area{new uint8_t[32 << 20]};
    CriHeap heap = criHeap_Create(area.get(), 32 << 20);
    CriSoundRendererBasic* renderer = CriSoundRendererBasic::Create(heap, 48000.0f, 128);
    std::vector<CriAuObj*> objects;
    std::vector<CriAuPlayer*> players;
    std::vector<CriAuCueSheet*> sheets;

    // Teardown runs against the order of creation: players go before the objects they were made
    // on, objects before the sheets attached to them, and the heap last. The memory in area is
    // released after this body, when the members are destroyed.
    ~Rig() {
        for (CriAuPlayer* p : players) p->Destroy();
        for (CriAuObj* o : objects) o->Destroy();
        for (CriAuCueSheet* s : sheets) s->Destroy();
        renderer->Destroy();
        criHeap_Destroy(heap);
    }
    // Gives the sheet the ids firstId to firstId + cues - 1. The cues share one synth and one mono
    // waveform, so a larger cue count lengthens the lookup without adding audio. The rig destroys
    // the sheet, so callers must not.
    CriAuCueSheet* Sheet(uint32_t firstId, uint32_t cues, size_t frames) {
        CueSheetBuilder b;
        for (uint32_t i = 0; i < cues; ++i) b.AddCue(firstId + i, "cue" + std::to_string(i), "s");
        b.AddSynth("s", "w");
        b.AddElement("w", Tone(frames, 1));
        const std::vector<uint8_t> bytes = b.Build();
        CriAuCueSheet* s = CriAuCueSheet::Create(heap);
        s->LoadFromMemory("data", bytes.data(), uint32_t(bytes.size()));
        sheets.push_back(s);
        return s;
    }
};

void BM_Render64Voices(benchmark::State& state) {
    Rig rig;
    CriAuCueSheet* sheet = rig.Sheet(1, 1, 48000 * 30);
    for (int o = 0; o < 4; ++o) {
        CriAuObj* object = CriAuObj::Create(rig.heap, rig.renderer, "Tutorial", 20);
        object->AttachCueSheet(sheet);
        CriAuPlayer* player = CriAuPlayer::Create(object);
        player->SetCueId(1);
        // Four players with 16 starts each give the 64 voices.
        for (int v = 0; v < 16; ++v) player->Start();
        rig.objects.push_back(object);
        rig.players.push_back(player);
    }
    std::vector<float> buffers(8 * 128);
    float* channels[8];
    // The channels lie one after another in a single block: channel 3 starts at sample 384.
    for (int c = 0; c < 8; ++c) channels[c] = &buffers[size_t(c) * 128];
    int32_t err = 0;
    for (auto _ : state) {
        rig.renderer->Render(8, 128, channels, &err);
        benchmark::DoNotOptimize(buffers.data());
        // Object 0 stands for all four, since they start the same tone together. At its own rate
        // the 30 s tone lasts 1,440,000 / 128 = 11,250 renders; the restart is kept out of the
        // timing.
        if (rig.objects[0]->GetNumPlayingVoices() == 0) {
            state.PauseTiming();
            for (CriAuPlayer* p : rig.players)
                for (int v = 0; v < 16; ++v) p->Start();
            state.ResumeTiming();
        }
    }
    // Time of one render times 60: its share of a 1/60 s pass.
    state.counters["share_of_pass"] = benchmark::Counter(
        double(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Render64Voices);

void BM_CueLookupPerPlay(benchmark::State& state) {
    Rig rig;
    CriAuObj* object = CriAuObj::Create(rig.heap, rig.renderer, "Tutorial", 20);
    rig.objects.push_back(object);
    for (uint32_t s = 0; s < 20; ++s) object->AttachCueSheet(rig.Sheet(s * 1000, 200, 64));
    CriAuPlayer* player = CriAuPlayer::Create(object);
    rig.players.push_back(player);
    // Drives the choice of cue: n = 23 asks for 3 x 1000 + 161 = 3161, which lies in the fourth
    // sheet's range of 3000 to 3199.
    uint32_t n = 0;
    for (auto _ : state) {
        // Cues spread over the sheets: later sheets are reached after the earlier ones.
        player->SetCueId((n % 20) * 1000 + (n * 7) % 200);
        benchmark::DoNotOptimize(player->Start());
        // Stopping is part of the timed work and keeps voices from piling up over the iterations.
        player->Stop();
        ++n;
    }
}
BENCHMARK(BM_CueLookupPerPlay);

}  // namespace

BENCHMARK_MAIN();
