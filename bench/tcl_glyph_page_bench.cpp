// A full 80 x 30 page of the test menu's text (2,400 glyph quads, each with
// its shadow) drawn with our boot font on a 640x480 window under the X
// server in $DISPLAY, measured against the 16.683 ms frame. "frame_share" is
// the page's time as a share of one frame; the empty frame (clear and finish
// only) is the anchor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/boot_font_state.h"
#include "board/backup/backup_mgr.h"
#include "test/draw/tcl_gl_draw.h"
#include "tests/graphics/lib/gl/glx_test_window.h"

namespace {

constexpr double kFrameSeconds = 0.016683;

void BM_GlyphPage(benchmark::State& state) {
    GlxTestWindow window(640, 480);
    if (!window.Ok()) {
        state.SkipWithError("needs an X server with GLX in $DISPLAY");
        return;
    }
    if (!MakeBootFontState(state)) return;
    CBackupMgr::Create(640, 480);
    TCL_GL_DRAW draw;
    draw.Setup(0);

    std::string rows[30];
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 80; ++c) rows[r] += char(33 + (r * 80 + c) % 94);

    std::string page;
    for (int r = 0; r < 30; ++r) page += rows[r] + "\n";
    const int64_t mode = state.range(0);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT);
        if (mode == 1) {
            for (int r = 0; r < 30; ++r) draw.DrawText({0, r}, rows[r].c_str(), 0xFFFFFFFF, 0, 0);
        } else if (mode == 2) {
            draw.DrawShadowText(0, 0, 0xFFFFFFFF, page.c_str());
        }
        glFinish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frame_share"] =
        benchmark::Counter(seconds / kFrameSeconds, benchmark::Counter::kAvgIterations);
    CBackupMgr::Destroy();
}
// Argument 0: the empty frame; 1: the full page row by row, as the menus
// draw it; 2: the same glyphs in one shadowed text with line feeds.
BENCHMARK(BM_GlyphPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
