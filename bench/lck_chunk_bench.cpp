// Checking and fixing up a 1 MiB effect data chunk ("LBDA": 14,563 items of
// 48-byte records with two pointers each, 43,689 listed words) against a
// memcpy of the same bytes. Each fix-up starts from the file form again
// (the restoring copy is not timed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "effects/runtime/chunk/lck_chunk.h"
#include "tools/formats/effect_chunk_writer.h"

namespace {

const std::vector<uint8_t>& FileChunk() {
    static const std::vector<uint8_t> chunk = [] {
        constexpr uint32_t kItems = 14563;  // 72 bytes each with its entry: 1 MiB
        std::vector<EffectChunkRecord> records(kItems);
        for (uint32_t i = 0; i < kItems; ++i) {
            records[i].bytes.assign(48, uint8_t(i));
            records[i].word = i;
            records[i].links = {{8, (i + 1) % kItems, 0}, {24, (i * 7) % kItems, 16}};
        }
        return WriteEffectChunk("LBDA", records);
    }();
    return chunk;
}

void BM_EffectChunkFixUp(benchmark::State& state) {
    const std::vector<uint8_t>& file = FileChunk();
    std::vector<uint8_t> work = file;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), file.data(), file.size());
        state.ResumeTiming();
        if (LckReadLbda(work.data(), work.size()) == nullptr) state.SkipWithError("refused");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_EffectChunkFixUp)->Unit(benchmark::kMicrosecond);

void BM_EffectChunkMemcpy(benchmark::State& state) {
    const std::vector<uint8_t>& file = FileChunk();
    std::vector<uint8_t> work = file;
    for (auto _ : state) {
        std::memcpy(work.data(), file.data(), file.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_EffectChunkMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::printf("chunk of %zu bytes\n", FileChunk().size());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
