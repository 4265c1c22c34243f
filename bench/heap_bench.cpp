// The framework heap against the C library's malloc/free on the same
// mixed-size allocation churn (fixed seed).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "framework/memory/heap.h"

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

}  // namespace

BENCHMARK_MAIN();
