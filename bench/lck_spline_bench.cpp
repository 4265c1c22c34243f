// LckSpline::Evaluate over 16 eased keys against a plain Hermite of the same
// keys and tangents (a binary search for the segment, no easing), 1,000
// times spread over the keys' span.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "effects/runtime/curve/lck_spline.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

constexpr int kKeys = 16;
constexpr int kTimes = 1000;

// The runtime scope is the first member, so it is set up before the constructor body allocates the
// spline.
struct SplineScene {
    LckRuntimeScope runtime;
    LckSpline* spline = nullptr;
    std::vector<float> times;
    std::vector<float> keyTimes;
    SplineScene() {
        LckSplineKey keys[kKeys] = {};
        for (int i = 0; i < kKeys; ++i) {
            const float v = float(i);
            LckSplineKey::Set(&keys[i], v * 10.0f, v * 3.0f, float(i % 4) * 5.0f, v * v * 0.5f, 0.1f,
                              0.0f, 0.2f, 0.3f, 0.3f);
        }
        spline = new LckSpline(keys, kKeys);
        // Read back from the spline, so the anchor's binary search runs on the same times as the
        // keys it blends.
        for (int i = 0; i < kKeys; ++i) keyTimes.push_back(spline->GetKeys()[i].time);
        // The last time is 999 * 0.1499 = 149.75, just short of the last key at 150, so no sample
        // falls past the end.
        for (int i = 0; i < kTimes; ++i) times.push_back(float(i) * 0.1499f);
    }
};

// Built on the first call and shared by both benchmarks; each fetches it before its loop, so the
// construction is not timed.
SplineScene& TheSplineScene() {
    static SplineScene scene;
    return scene;
}

void BM_LckSplineEvaluate(benchmark::State& state) {
    SplineScene& s = TheSplineScene();
    for (auto _ : state) {
        float sum = 0.0f;
        for (float t : s.times) {
            float x, y, z;
            s.spline->Evaluate(t, &x, &y, &z);
            sum += x + y + z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTimes);
}
BENCHMARK(BM_LckSplineEvaluate);

void BM_PlainHermite(benchmark::State& state) {
    SplineScene& s = TheSplineScene();
    const LckSplineKey* keys = s.spline->GetKeys();
    for (auto _ : state) {
        float sum = 0.0f;
        for (float t : s.times) {
            // Finds the first key later than t; the one before it starts the segment. For t = 25
            // that is key 3 at 30, so i = 2 and u = 0.5 between 20 and 30. The clamp to kKeys - 2
            // keeps keys[i + 1] inside the array.
            const auto it = std::upper_bound(s.keyTimes.begin(), s.keyTimes.end(), t);
            const int i = std::clamp(int(it - s.keyTimes.begin()) - 1, 0, kKeys - 2);
            const LckSplineKey& a = keys[i];
            const LckSplineKey& b = keys[i + 1];
            const float u = (t - a.time) / (b.time - a.time);
            const float u2 = u * u, u3 = u2 * u;
            const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f, h01 = 3.0f * u2 - 2.0f * u3;
            const float h10 = u3 - 2.0f * u2 + u, h11 = u3 - u2;
            // Uses the leaving tangent of a and the arriving tangent of b, unscaled by the
            // segment's length. At u = 0.5 the weights are 0.5 for each value, 0.125 for a.out and
            // -0.125 for b.in.
            for (int c = 0; c < 3; ++c) sum += h00 * a.value[c] + h10 * a.out[c] + h01 * b.value[c] + h11 * b.in[c];
        }
        // Makes the sum count as used, so the compiler cannot drop the evaluations.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTimes);
}
BENCHMARK(BM_PlainHermite);

}  // namespace

BENCHMARK_MAIN();
