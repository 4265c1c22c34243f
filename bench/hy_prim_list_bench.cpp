// 2,000 four-vertex primitive lists begun, filled and ended, and the same
// lists also drawn by executing their draw context (llvmpipe, glFinish
// included), against the 16.683 ms frame. Anchor: the same 2,000 quads
// drawn directly in immediate mode.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "bench/bench_graphics.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list.h"

namespace {

constexpr int kLists = 2000;

void Quad(HyPrimColorVertex v[4], int i) {
    const float x = float((i * 7) % 620), y = float((i * 13) % 460);
    v[0] = {x, y, -5, 0xFF808080u};
    v[1] = {x + 16, y, -5, 0xFF808080u};
    v[2] = {x, y + 16, -5, 0xFF808080u};
    v[3] = {x + 16, y + 16, -5, 0xFF808080u};
}

void BuildLists() {
    HyPrimColorVertex v[4];
    for (int i = 0; i < kLists; ++i) {
        Quad(v, i);
        HyPrimBegin();
        HyPrimSetType(4, 0);
        HyPrimAddBatchColor(v, 4, 4, nullptr);
        HyPrimEnd();
    }
}

struct Scene {
    HyDrawContext context{kLists + 16};
    HyCamera camera;
    Scene() {
        const QvVector eye = {0, 0, 10}, target = {0, 0, 0}, up = {0, 1, 0};
        camera.SetPosition(&eye);
        camera.SetTarget(&target);
        camera.SetUpVector(&up);
        context.SetCamera(&camera);
        HyDrawContextSetCurrent(&context);
    }
    ~Scene() { HyDrawContextSetCurrent(nullptr); }
};

void BM_PrimListBuild(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    Scene scene;
    for (auto _ : state) {
        BuildLists();
        state.PauseTiming();
        state.counters["lists"] = scene.context.PacketCount();
        HyFrameEnd();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrimListBuild)->Unit(benchmark::kMillisecond);

void BM_PrimListBuildAndDraw(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    Scene scene;
    for (auto _ : state) {
        BuildLists();
        scene.context.Execute(1);
        glFinish();
        state.PauseTiming();
        HyFrameEnd();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrimListBuildAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImmediateQuads(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 480, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    HyPrimColorVertex v[4];
    for (auto _ : state) {
        for (int i = 0; i < kLists; ++i) {
            Quad(v, i);
            glBegin(GL_QUADS);
            glColor4ub(0x80, 0x80, 0x80, 0xFF);
            for (int k : {0, 1, 3, 2}) glVertex3f(v[k].x, v[k].y, 0.0f);
            glEnd();
        }
        glFinish();
    }
}
BENCHMARK(BM_ImmediateQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
