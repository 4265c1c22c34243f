// One frame's worth of small per-frame blocks (packets, attribute copies,
// draw commands) from the graphics system's per-frame work memory, released
// wholesale by the frame end, against malloc and free of the same blocks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "graphics/objects/system/hy_system.h"

namespace {

constexpr int kBlocks = 500;

uint32_t BlockSize(int i) { return 48 + uint32_t(i % 7) * 32; }  // 48 to 240 bytes

void BM_FrameAlloc(benchmark::State& state) {
    HyGraphicsSetup setup = {};
    setup.frameMemorySize = 4 * 1024 * 1024;
    setup.openPoolSize = 1024;
    setup.textureHeapSize = 4096;
    std::vector<uint8_t> memory(size_t(HyWorkMemorySize(&setup)));
    HySystemInit(nullptr, 0, nullptr, &setup, memory.data());
    for (auto _ : state) {
        HyFrameBegin();
        for (int i = 0; i < kBlocks; ++i) {
            void* p = HyFrameAlloc(BlockSize(i));
            benchmark::DoNotOptimize(p);
        }
        HyFrameEnd();
    }
    HySystemEnd();
}
BENCHMARK(BM_FrameAlloc);

void BM_Malloc(benchmark::State& state) {
    std::vector<void*> blocks(kBlocks);
    for (auto _ : state) {
        for (int i = 0; i < kBlocks; ++i) {
            blocks[size_t(i)] = std::malloc(BlockSize(i));
            benchmark::DoNotOptimize(blocks[size_t(i)]);
        }
        for (void* p : blocks) std::free(p);
    }
}
BENCHMARK(BM_Malloc);

}  // namespace

BENCHMARK_MAIN();
