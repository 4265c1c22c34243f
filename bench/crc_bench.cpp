// CRC-32 of the board library (table-driven, byte at a time) against zlib's
// crc32 on 1 MiB. The two agree after inversion; the run checks that first.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/device/am_misc.h"

namespace {

constexpr size_t kSize = 1 << 20;

const std::vector<uint8_t>& Data() {
    static std::vector<uint8_t> data = [] {
        std::vector<uint8_t> d(kSize);
        uint32_t x = 2463534242u;
        for (auto& b : d) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = uint8_t(x);
        }
        return d;
    }();
    return data;
}

const uint32_t* Table() {
    static uint32_t table[256];
    static bool ready = [] {
        amMiscCrc32Table(table);
        return true;
    }();
    (void)ready;
    return table;
}

void BM_AmMiscCrc32(benchmark::State& state) {
    const std::vector<uint8_t>& data = Data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            amMiscCrc32(Table(), uint32_t(data.size()), data.data(), 0xFFFFFFFFu));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

void BM_ZlibCrc32(benchmark::State& state) {
    const std::vector<uint8_t>& data = Data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(crc32(0, data.data(), uInt(data.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

BENCHMARK(BM_AmMiscCrc32);
BENCHMARK(BM_ZlibCrc32);

}  // namespace

int main(int argc, char** argv) {
    const std::vector<uint8_t>& data = Data();
    uint32_t ours = ~amMiscCrc32(Table(), uint32_t(data.size()), data.data(), 0xFFFFFFFFu);
    uint32_t theirs = uint32_t(crc32(0, data.data(), uInt(data.size())));
    if (ours != theirs) {
        std::fprintf(stderr, "CRC-32 mismatch: %08X against zlib's %08X\n", ours, theirs);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
