// The focused shadow projection for the game's two fitted shadow slots in
// one frame (list allocations from a framework heap included), reported as a
// share of the 16.683 ms frame; the inverse it starts from against glm's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include <glm/glm.hpp>

#include "engine/maths/math_mtx4.h"
#include "engine/maths/shadow_focus.h"
#include "framework/memory/heap.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/resource/hy_object_manager.h"

namespace {

constexpr double kFrameSeconds = 0.016683;
constexpr ShadowSceneBox kStage{-50.0f, 0.0f, -50.0f, 50.0f, 20.0f, 50.0f};

// Two slots' fits per iteration, the game's view camera over the stage.
void FitTwoSlots(benchmark::State& state) {
    HyCamera view;
    const QvVector eye{0.0f, 10.0f, 30.0f};
    const QvVector target{0.0f, 2.0f, 0.0f};
    view.SetPosition(&eye);
    view.SetTarget(&target);
    view.SetFovy(6007);
    view.SetFar(60.0f);
    HyCamera light0;
    HyCamera light1;
    const QvVector dir0{0.3f, -0.9f, 0.1f};
    const QvVector dir1{-0.5f, -0.7f, 0.3f};
    QvMatrix projection0;
    QvMatrix projection1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ShadowFocus_Compute(&projection0, &light0, nullptr, &view, &dir0, &kStage, 1));
        benchmark::DoNotOptimize(ShadowFocus_Compute(&projection1, &light1, nullptr, &view, &dir1, &kStage, 1));
        benchmark::ClobberMemory();
    }
}

void ShadowFocusTwoSlots(benchmark::State& state) {
    alignas(64) static char area[1 << 20];
    PlHeap heap(area, sizeof(area), 64);
    PlHeapSetCurrent(&heap);
    HyObjectManager_Create(nullptr);
    FitTwoSlots(state);
    HyObjectManager_Destroy();
    PlHeapSetCurrent(nullptr);
    // Inverted rate: seconds per iteration / frame seconds x 100.
    state.counters["frame_percent"] =
        benchmark::Counter(double(state.iterations()) * kFrameSeconds / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ShadowFocusTwoSlots);

QvMatrix SampleMatrix() {
    QvMatrix m = kQvMtxIdentity;
    for (int i = 0; i < 16; ++i) m.m[i] += 0.1f * float((i * 7) % 5) - 0.2f;
    return m;
}

void MathMtxInverse4Bench(benchmark::State& state) {
    QvMatrix m = SampleMatrix();
    QvMatrix out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MathMtxInverse4(&out, &m));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MathMtxInverse4Bench);

void GlmInverseAnchor(benchmark::State& state) {
    const QvMatrix sample = SampleMatrix();
    glm::mat4 m;
    std::memcpy(&m, sample.m, sizeof(sample.m));
    glm::mat4 out;
    for (auto _ : state) {
        out = glm::inverse(m);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(GlmInverseAnchor);

}  // namespace

BENCHMARK_MAIN();
