// Writing one 96-byte backup record to the base board's SRAM image: the
// stand-in's in-place write (pwrite + fdatasync per piece) against replacing
// the whole 256 KiB image atomically (temporary file, fsync, rename).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/baseboard/base_board.h"
#include "platform/atomic_file.h"
#include "platform/state_paths.h"

namespace {

// A temporary state directory, removed at exit.
struct BenchState {
    std::string path;
    BenchState() {
        char pattern[] = "/tmp/lbb_bench_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made != nullptr) path = made;
        setenv("GAME_STATE_DIR", path.c_str(), 1);
    }
    ~BenchState() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

std::string StateDir() {
    static BenchState state;
    return state.path;
}

void BM_SramRecordInPlace(benchmark::State& state) {
    StateDir();
    if (bcLibInit() != 1) {
        state.SkipWithError("base board did not start");
        return;
    }
    alignas(4) uint8_t record[96] = {};
    for (auto _ : state) {
        record[0]++;
        benchmark::DoNotOptimize(bcSramCopyTo(0x4000, record, sizeof record));
    }
    bcLibExit();
}
BENCHMARK(BM_SramRecordInPlace)->Unit(benchmark::kMicrosecond);

void BM_SramRecordWholeImage(benchmark::State& state) {
    const std::string path = StateDir() + "/sram_whole.bin";
    std::vector<uint8_t> image(0x40000, 0);
    for (auto _ : state) {
        image[0x4000]++;
        benchmark::DoNotOptimize(PlatformWriteFileAtomic(path, image.data(), image.size()));
    }
}
BENCHMARK(BM_SramRecordWholeImage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
