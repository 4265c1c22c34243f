// The sound manager's per-frame cost: SoundFrame plus the rendering of one
// sound-thread pass (7 blocks of 128 frames, about 1/60 s at 48 kHz) with 64
// voices sounding, as a share of the 16.683 ms frame; and SoundPlaySe per
// call on the effect player, with the allocations it makes (none expected).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "platform/sound_middleware/cri_au_obj.h"
#include "platform/sound_middleware/cri_renderer.h"
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"
#include "tests/support/sound_test_manager.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

}  // namespace

void* operator new(size_t size) {
    ++g_allocations;
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
// The pair above allocates with malloc: these free what it gave.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr double kFrameSeconds = 0.016683;

int32_t Sounding() {
    int32_t n = 0;
    for (int32_t slot = 0; slot < kSoundVoiceSlots; ++slot) {
        if (SoundVoiceSlot* s = SoundValidSlot(slot)) n += int32_t(s->object->GetNumPlayingVoices());
    }
    return n;
}

void BM_SoundFramePlusOnePass64Voices(benchmark::State& state) {
    SoundTestManager sound;
    const std::vector<uint8_t> sheet = SoundTestCueSheet({{10105, 440.0}}, 48000 * 20);
    SoundCueSheetLoad(437, sheet.data(), uint32_t(sheet.size()));
    const int32_t voices[] = {SoundGetSubPlayer(), SoundVoiceAlloc(5), SoundVoiceAlloc(5),
                              SoundVoiceAlloc(5)};
    auto fill = [&] {
        for (int32_t v : voices) {
            for (int i = 0; i < 16; ++i) SoundPlayCueOn(v, kSoundCueBit | 10105, 1.0f);
        }
    };
    fill();
    std::vector<float> buffers(8 * 128);
    float* channels[8];
    for (int c = 0; c < 8; ++c) channels[c] = &buffers[size_t(c) * 128];
    int32_t err = 0;
    int64_t n = 0;
    for (auto _ : state) {
        SoundFrame();
        {
            std::lock_guard<std::mutex> lock(SoundMutex());
            for (int b = 0; b < 7; ++b) SoundStateGet().renderer->Render(8, 128, channels, &err);
        }
        benchmark::DoNotOptimize(buffers.data());
        if (++n % 256 == 0 && Sounding() < 64) {
            state.PauseTiming();
            for (int32_t v : voices) SoundValidSlot(v)->player->Stop();
            fill();
            state.ResumeTiming();
        }
    }
    // CPU time of one iteration in percent of the frame.
    state.counters["pct_of_frame"] = benchmark::Counter(double(state.iterations()) * kFrameSeconds / 100.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SoundFramePlusOnePass64Voices);

void BM_SoundPlaySe(benchmark::State& state) {
    SoundTestManager sound;
    std::vector<uint32_t> cues;
    for (uint32_t i = 0; i < 32; ++i) cues.push_back(kSoundCueBit | (10100 + i));
    sound.LoadCommonSheet(cues);
    SoundFrame();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = g_allocations.load();
        for (uint32_t cue : cues) SoundPlaySe(cue);  // 32 plays that sound
        allocations += g_allocations.load() - before;
        state.PauseTiming();
        SoundRecentCuesReset();
        SoundValidSlot(SoundStateGet().effectPlayer)->player->Stop();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 32);
    state.counters["allocations_per_call"] =
        double(allocations) / double(state.iterations() * 32);
}
BENCHMARK(BM_SoundPlaySe);

}  // namespace

BENCHMARK_MAIN();
