// 2,000 four-vertex primitive lists begun, filled and ended, and the same
// lists also drawn by executing their draw context (llvmpipe, glFinish
// included), against the 16.683 ms frame. Anchors: the same 2,000 quads
// drawn directly in immediate mode, plain and with the drawn lists' clear
// and per-pixel state.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <ctime>

#include "bench/bench_graphics.h"
#include "bench/bench_scene.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list.h"

namespace {

constexpr int kLists = 2000;

double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The processor time of all threads (llvmpipe rasterizes on its own) per
// iteration, as "all_cpu_ms": the work done, less dependent than the real
// time on what else the machine runs.
struct AllThreadsCpu {
    benchmark::State& state;
    double start = ProcessCpuMs();
    explicit AllThreadsCpu(benchmark::State& s) : state(s) {}
    ~AllThreadsCpu() {
        state.counters["all_cpu_ms"] =
            benchmark::Counter(ProcessCpuMs() - start, benchmark::Counter::kAvgIterations);
    }
};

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

struct Scene : BenchScene {
    Scene() : BenchScene(kLists + 16) {}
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
    AllThreadsCpu cpu(state);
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

// The anchors' quads in immediate mode, one glBegin/glEnd each.
void ImmediateQuads() {
    HyPrimColorVertex v[4];
    for (int i = 0; i < kLists; ++i) {
        Quad(v, i);
        glBegin(GL_QUADS);
        glColor4ub(0x80, 0x80, 0x80, 0xFF);
        for (int k : {0, 1, 3, 2}) glVertex3f(v[k].x, v[k].y, 0.0f);
        glEnd();
    }
}

// Pixel coordinates, and none of the per-pixel work that the drawn lists
// leave switched on.
void PlainImmediateState() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 480, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (GLenum cap : {GL_BLEND, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_FOG,
                       GL_TEXTURE_2D, GL_LIGHTING, GL_CULL_FACE}) {
        glDisable(cap);
    }
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void BM_ImmediateQuads(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    PlainImmediateState();
    AllThreadsCpu cpu(state);
    for (auto _ : state) {
        ImmediateQuads();
        glFinish();
    }
}
BENCHMARK(BM_ImmediateQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same quads with the per-pixel work the drawn lists do: the draw
// context's depth and stencil clear with the stencil and depth tests on,
// and the screen-primitive state (alpha test GREATER 0, depth test LEQUAL
// with writes, blending source alpha / one minus source alpha).
void BM_ImmediateQuadsSameState(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    PlainImmediateState();
    glAlphaFunc(GL_GREATER, 0.0f);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearDepth(1.0);
    glClearStencil(0);
    AllThreadsCpu cpu(state);
    for (auto _ : state) {
        glStencilMask(~GLuint(0));
        glDepthMask(GL_TRUE);
        glEnable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_SCISSOR_TEST);
        glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_ALPHA_TEST);
        glEnable(GL_BLEND);
        ImmediateQuads();
        glDisable(GL_STENCIL_TEST);
        glFinish();
    }
}
BENCHMARK(BM_ImmediateQuadsSameState)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
