// The polynomial sine/cosine of integer angles against the C maths library
// (convert to radians, sinf and cosf) over the same angle sequence.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "graphics/lib/math/qv_angle.h"

namespace {

// Sums sine plus cosine over 4096 angles with each method and hands the sum to the benchmark
// library so the work can't be dropped. Angles starts from a fixed seed, so both benchmarks get
// the same values.
std::vector<QvAngle> Angles() {
    std::vector<QvAngle> angles(4096);
    uint32_t x = 12345;
    for (QvAngle& a : angles) {
        x = x * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // discarded.
        a = QvAngle(x >> 8);
    }
    return angles;
}

void BM_QvSinCosCore(benchmark::State& state) {
    const std::vector<QvAngle> angles = Angles();
    for (auto _ : state) {
        float sum = 0.0f;
        for (QvAngle a : angles) {
            float s, c;
            qvSinCosCore(a, &s, &c);
            sum += s + c;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(angles.size()));
}
BENCHMARK(BM_QvSinCosCore);

void BM_LibrarySinCos(benchmark::State& state) {
    const std::vector<QvAngle> angles = Angles();
    for (auto _ : state) {
        float sum = 0.0f;
        for (QvAngle a : angles) {
            // The conversion is timed too, as part of the library route.
            const float r = float(a) * kQvAngleToRad;
            sum += std::sin(r) + std::cos(r);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(angles.size()));
}
BENCHMARK(BM_LibrarySinCos);

}  // namespace

BENCHMARK_MAIN();
