// The framework heap against the C library's malloc/free on the same
// mixed-size allocation churn (fixed seed), and the cost of one allocation
// and release as the heap's free list grows from 64 to 4,096 blocks (the size
// index against the plain walk of the list).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "framework/memory/heap.h"
#include "framework/memory/heap_free_index.h"

namespace {

constexpr size_t kSlots = 1024;
constexpr size_t kOps = 1 << 16;
constexpr uint32_t kAreaSize = 64u << 20;

struct Op {
    uint32_t slot;
    uint32_t size;
};

// Each op frees the slot's block when it holds one, else allocates into it.
const std::vector<Op>& Pattern() {
    static const std::vector<Op> ops = [] {
        std::mt19937 rng(12345);
        std::uniform_int_distribution<uint32_t> slot(0, kSlots - 1);
        std::uniform_int_distribution<uint32_t> small(16, 256);
        std::uniform_int_distribution<uint32_t> large(257, 16384);
        std::uniform_int_distribution<uint32_t> pick(0, 9);
        std::vector<Op> v(kOps);
        for (Op& op : v) op = {slot(rng), pick(rng) < 8 ? small(rng) : large(rng)};
        return v;
    }();
    return ops;
}

template <class AllocFn, class FreeFn>
void Churn(benchmark::State& state, AllocFn alloc, FreeFn release) {
    const std::vector<Op>& ops = Pattern();
    std::vector<void*> slots(kSlots, nullptr);
    for (auto _ : state) {
        for (const Op& op : ops) {
            void*& s = slots[op.slot];
            if (s != nullptr) {
                release(s);
                s = nullptr;
            } else {
                s = alloc(op.size);
                benchmark::DoNotOptimize(s);
            }
        }
        for (void*& s : slots) {
            if (s != nullptr) release(s);
            s = nullptr;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kOps);
}

void BM_PlHeapChurn(benchmark::State& state) {
    void* area = std::aligned_alloc(64, kAreaSize);
    PlHeap heap(area, kAreaSize, 32);
    Churn(
        state, [&](uint32_t n) { return heap.Alloc(n, 0); }, [&](void* p) { heap.Free(p, 0); });
    std::free(area);
}
BENCHMARK(BM_PlHeapChurn);

void BM_MallocChurn(benchmark::State& state) {
    Churn(
        state, [](uint32_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
}
BENCHMARK(BM_MallocChurn);

// n free blocks of mixed sizes between used ones; each step releases the
// oldest of 32 recent blocks and allocates a new one.
template <class AllocFn, class FreeFn>
void FreeListSweep(benchmark::State& state, AllocFn alloc, FreeFn release) {
    const size_t holes = size_t(state.range(0));
    std::mt19937 rng(99);
    std::uniform_int_distribution<uint32_t> size(16, 16384);
    std::vector<void*> blocks;
    for (size_t i = 0; i < 2 * holes; ++i) blocks.push_back(alloc(size(rng)));
    for (size_t i = 0; i < blocks.size(); i += 2) release(blocks[i]);
    std::vector<uint32_t> sizes(4096);
    for (uint32_t& n : sizes) n = size(rng);
    std::vector<void*> recent(32, nullptr);
    size_t step = 0;
    for (auto _ : state) {
        void*& slot = recent[step % recent.size()];
        if (slot != nullptr) release(slot);
        slot = alloc(sizes[step % sizes.size()]);
        benchmark::DoNotOptimize(slot);
        ++step;
    }
    for (void* p : recent) {
        if (p != nullptr) release(p);
    }
    for (size_t i = 1; i < blocks.size(); i += 2) release(blocks[i]);
}

void HeapSweep(benchmark::State& state, bool indexed) {
    constexpr uint32_t kSweepAreaSize = 128u << 20;  // room for 8,192 blocks of up to 16 KiB
    void* area = std::aligned_alloc(64, kSweepAreaSize);
    {
        PlHeap heap(area, kSweepAreaSize, 32);
        if (!indexed) PlHeapFreeIndex::Detach(heap.GetArea());
        FreeListSweep(
            state, [&](uint32_t n) { return heap.Alloc(n, 0); }, [&](void* p) { heap.Free(p, 0); });
    }
    std::free(area);
}

void BM_PlHeapFreeListSweep(benchmark::State& state) { HeapSweep(state, true); }
BENCHMARK(BM_PlHeapFreeListSweep)->RangeMultiplier(4)->Range(64, 4096);

void BM_PlHeapFreeListSweepPlainWalk(benchmark::State& state) { HeapSweep(state, false); }
BENCHMARK(BM_PlHeapFreeListSweepPlainWalk)->RangeMultiplier(4)->Range(64, 4096);

void BM_MallocFreeListSweep(benchmark::State& state) {
    FreeListSweep(
        state, [](uint32_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
}
BENCHMARK(BM_MallocFreeListSweep)->RangeMultiplier(4)->Range(64, 4096);

}  // namespace

BENCHMARK_MAIN();
