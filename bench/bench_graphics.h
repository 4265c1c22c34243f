// One GLX window with the graphics system started on it, shared by every
// run of a benchmark executable (made at the first use); null, with the
// run skipped, when there is no display.
#pragma once

#include <benchmark/benchmark.h>

#include "tests/support/gl_graphics.h"

inline GlGraphics* BenchGraphics(benchmark::State& state) {
    static GlGraphics* gl = new GlGraphics(640, 480, 8 << 20, 1 << 20);
    if (!gl->Window().Ok() || !gl->Started()) {
        state.SkipWithError((gl->Window().Error() + gl->Window().Skip()).c_str());
        return nullptr;
    }
    gl->Window().MakeCurrent();
    return gl;
}
