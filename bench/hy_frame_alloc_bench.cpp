// One frame's worth of small per-frame blocks (packets, attribute copies,
// draw commands) from the graphics system's per-frame work memory, released
// wholesale by the frame end, against glibc malloc and free of the same
// blocks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/objects/system/hy_system.h"

namespace {

constexpr int kBlocks = 2000;

// 2,000 sizes from 48 to 300 bytes in a fixed mixed order.
const std::vector<uint32_t>& BlockSizes() {
    static const std::vector<uint32_t> sizes = [] {
        std::vector<uint32_t> s(kBlocks);
        uint32_t x = 12345;
        for (uint32_t& size : s) {
            x = x * 1103515245u + 12345u;
            size = 48 + (x >> 16) % 253;
        }
        return s;
    }();
    return sizes;
}

void BM_FrameAlloc(benchmark::State& state) {
    HyGraphicsSetup setup = {};
    setup.frameMemorySize = 4 * 1024 * 1024;
    setup.openPoolSize = 1024;
    setup.textureHeapSize = 4096;
    std::vector<uint8_t> memory(size_t(HyWorkMemorySize(&setup)));
    HySystemInit(nullptr, 0, nullptr, &setup, memory.data());
    const std::vector<uint32_t>& sizes = BlockSizes();
    for (auto _ : state) {
        HyFrameBegin();
        for (uint32_t size : sizes) {
            void* p = HyFrameAlloc(size);
            benchmark::DoNotOptimize(p);
        }
        HyFrameEnd();
    }
    HySystemEnd();
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_FrameAlloc);

void BM_Malloc(benchmark::State& state) {
    const std::vector<uint32_t>& sizes = BlockSizes();
    std::vector<void*> blocks(kBlocks);
    for (auto _ : state) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            blocks[i] = std::malloc(sizes[i]);
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (void* p : blocks) std::free(p);
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_Malloc);

}  // namespace

BENCHMARK_MAIN();
