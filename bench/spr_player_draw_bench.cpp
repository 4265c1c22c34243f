// CSprPlayer::Draw of 200 image states in screen mode into the current draw
// context's primitive lists: all on one texture (one batch) and spread over
// ten textures in runs of 20 (ten batches), against the 16.683 ms frame; no
// anchor library.
#include <benchmark/benchmark.h>

#include "bench/bench_graphics.h"
#include "bench/bench_scene.h"
#include "bench/frame_share.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/graphics/sprite/player/spr_flat_scene.h"

namespace {

constexpr int kSprites = 200;

void DrawSprites(benchmark::State& state, int textures) {
    if (BenchGraphics(state) == nullptr) return;
    BenchScene scene(16);
    SprFlatPlayer sprites(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        sprites.Quad(i, i * textures / kSprites, 0, float((i * 7) % 600), float((i * 13) % 440));
    }
    int32_t vertices = 0;
    for (auto _ : state) {
        vertices = sprites.player.Draw(nullptr);
        state.PauseTiming();
        HyFrameEnd();
        state.ResumeTiming();
    }
    state.counters["vertices"] = vertices;
    FrameShare(state);
}

void BM_SprPlayerDrawOneTexture(benchmark::State& state) { DrawSprites(state, 1); }
BENCHMARK(BM_SprPlayerDrawOneTexture)->Unit(benchmark::kMicrosecond);

void BM_SprPlayerDrawTenTextures(benchmark::State& state) { DrawSprites(state, 10); }
BENCHMARK(BM_SprPlayerDrawTenTextures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
