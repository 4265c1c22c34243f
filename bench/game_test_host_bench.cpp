// One frame of the game's test host (grey clear, tick, draw of the top page,
// finish) with our boot font on a window under the X server in $DISPLAY, as
// a share of the 16.683 ms frame ("frame_share"). Argument: the link opened
// from the root page first: -1 none (the root page, the most text), 2 the
// monitor test (its gradation page, the most drawing of all pages).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/boot_font_state.h"
#include "board/backup/backup_mgr.h"
#include "test/draw/tcl_gl_draw.h"
#include "test/host/game_test.h"
#include "tests/graphics/lib/gl/glx_test_window.h"

namespace {

constexpr double kFrameSeconds = 0.016683;

void BM_HostFrame(benchmark::State& state) {
    GlxTestWindow window(800, 480);
    if (!window.Ok()) {
        state.SkipWithError("needs an X server with GLX in $DISPLAY");
        return;
    }
    if (!MakeBootFontState(state)) return;
    CBackupMgr::Create(800, 480);
    CBackupMgr::Load();
    TCL_GL_DRAW draw;
    draw.Setup(0);
    {
        TCL_GAME_TEST host;
        const int link = int(state.range(0));
        if (link >= 0) host.GetDriver().Push(host.GetRoot().GetLink(link)->GetTarget());
        for (int i = 0; i < 3; ++i) host.Frame();  // pages entered
        double seconds = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            host.Frame();
            glFinish();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["frame_share"] =
            benchmark::Counter(seconds / kFrameSeconds, benchmark::Counter::kAvgIterations);
    }
    CBackupMgr::Destroy();
}
BENCHMARK(BM_HostFrame)->Arg(-1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
