// CRC-32 of the board library (eight tables derived from the caller's one)
// against the plain byte-at-a-time table loop and zlib's crc32, on 256 bytes,
// 4 KiB and 1 MiB. The three agree (zlib after inversion); the run checks that
// first.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/device/am_misc.h"

namespace {

constexpr size_t kSize = 1 << 20;

// Built on the first call and shared from then on, so the check in main and the three benchmarks
// read the same bytes. The xorshift generator starts from a fixed seed, which makes the buffer
// identical in every run; the seed must not be zero, since zero shifts and xors to zero forever.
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

// The initializer of the static flag fills the table exactly once; later calls, including those
// inside the timed loops, only test that it has run.
const uint32_t* Table() {
    static uint32_t table[256];
    static bool ready = [] {
        amMiscCrc32Table(table);
        return true;
    }();
    (void)ready;
    return table;
}

// Inverts neither the starting value nor the result: callers pass 0xFFFFFFFF and apply ~
// themselves to match zlib. With that start and a first byte of 0x00, the index is 0xFF and the
// shifted remainder 0x00FFFFFF.
uint32_t ByteLoop(const uint32_t* table, size_t length, const uint8_t* p, uint32_t crc) {
    for (size_t i = 0; i < length; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void BM_AmMiscCrc32(benchmark::State& state) {
    const std::vector<uint8_t>& data = Data();
    const size_t n = size_t(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(amMiscCrc32(Table(), uint32_t(n), data.data(), 0xFFFFFFFFu));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

void BM_ByteLoopCrc32(benchmark::State& state) {
    const std::vector<uint8_t>& data = Data();
    const size_t n = size_t(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ByteLoop(Table(), n, data.data(), 0xFFFFFFFFu));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

void BM_ZlibCrc32(benchmark::State& state) {
    const std::vector<uint8_t>& data = Data();
    const size_t n = size_t(state.range(0));
    for (auto _ : state) {
        // zlib does both inversions itself, hence the start of 0 here.
        benchmark::DoNotOptimize(crc32(0, data.data(), uInt(n)));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

// Each argument is a byte count and must not exceed kSize, the length of the shared buffer,
// because the loops do not check it.
BENCHMARK(BM_AmMiscCrc32)->Arg(256)->Arg(4096)->Arg(kSize);
BENCHMARK(BM_ByteLoopCrc32)->Arg(256)->Arg(4096)->Arg(kSize);
BENCHMARK(BM_ZlibCrc32)->Arg(256)->Arg(4096)->Arg(kSize);

}  // namespace

int main(int argc, char** argv) {
    const std::vector<uint8_t>& data = Data();
    // Running this before the benchmarks also builds the buffer and table outside any timing.
    uint32_t ours = ~amMiscCrc32(Table(), uint32_t(data.size()), data.data(), 0xFFFFFFFFu);
    uint32_t theirs = uint32_t(crc32(0, data.data(), uInt(data.size())));
    uint32_t loop = ~ByteLoop(Table(), data.size(), data.data(), 0xFFFFFFFFu);
    if (ours != theirs || loop != theirs) {
        std::fprintf(stderr, "CRC-32 mismatch: %08X against zlib's %08X\n", ours, theirs);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
