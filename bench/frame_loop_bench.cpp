// Pacing of the frame loop on the real clock: an application that clears its
// window, swaps and ticks the frame timer at the game rate for 600 frames.
// Reports the mean and the worst frame period as ratios to 16.683 ms (one
// frame of the 59.94 Hz display). Needs an X server (DISPLAY).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "framework/app/application.h"
#include "framework/core/clock.h"
#include "framework/core/frame_timer.h"

// Xlib after the rest: its macros clash with common names.
#include <GL/gl.h>
#include <GL/glx.h>

namespace {

constexpr int kFrames = 600;
constexpr double kReferencePeriodUsec = 16683.0;

class PacedApp : public PlApplication {
public:
    PacedApp() : PlApplication("bench", 640, 480, 640, 480, 60, 0, nullptr) {
        m_frameEnds.reserve(kFrames + 1);
    }

    const std::vector<int64_t>& FrameEnds() const { return m_frameEnds; }

    int Initialize() override {
        CFrameTimer::SetGameRate();
        m_frameEnds.push_back(PlClockNowUsec());
        return PlApplication::Initialize();
    }
    int Frame() override {
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return PlApplication::Frame();
    }
    int PostFrame() override {
        glXSwapBuffers(m_display, m_window);
        CFrameTimer::Tick();
        m_frameEnds.push_back(PlClockNowUsec());
        if (int(m_frameEnds.size()) > kFrames) RequestQuit();
        return 1;
    }
    int Finalize() override {
        CFrameTimer::Destroy();
        return PlApplication::Finalize();
    }

private:
    std::vector<int64_t> m_frameEnds;
};

void BM_FrameLoopPacing(benchmark::State& state) {
    double meanRatio = 0.0;
    double worstRatio = 0.0;
    for (auto _ : state) {
        PacedApp app;
        if (app.Init(0) == 0) {
            state.SkipWithError("no window: an X server (DISPLAY) is needed");
            return;
        }
        app.Run();
        const std::vector<int64_t>& ends = app.FrameEnds();
        // The first period runs from the timer's configuration, not a frame.
        int64_t total = 0;
        int64_t worst = 0;
        int count = 0;
        for (size_t i = 2; i < ends.size(); ++i) {
            const int64_t period = ends[i] - ends[i - 1];
            total += period;
            worst = std::max(worst, period);
            ++count;
        }
        meanRatio = count > 0 ? double(total) / count / kReferencePeriodUsec : 0.0;
        worstRatio = double(worst) / kReferencePeriodUsec;
    }
    state.counters["mean_period_ratio"] = meanRatio;
    state.counters["worst_period_ratio"] = worstRatio;
}
BENCHMARK(BM_FrameLoopPacing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
