// Pacing of the frame loop on the real clock: an application that clears its
// window, swaps and ticks the frame timer at the game rate for 600 frames.
//
// Reports, against the frame timer's own period of 5 ticks of 3333 us
// (16,665 us):
//   period_error_us  mean frame period minus 16,665 us
//   jitter_us        standard deviation of the frame periods
//   worst_us         the largest distance of one period from 16,665 us
// and the processor time the loop takes while it has nothing to draw:
//   main_cpu_share     CPU time of the main thread / wall time (1.0 is a
//                      whole core)
//   process_cpu_share  CPU time of the whole process / wall time (the GL
//                      driver's threads included)
// Needs an X server (DISPLAY).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/app/application.h"
#include "framework/core/clock.h"
#include "framework/core/frame_timer.h"

// Xlib after the rest: its macros clash with common names.
#include <GL/gl.h>
#include <GL/glx.h>

namespace {

constexpr int kFrames = 600;
constexpr double kPeriodUsec = 5 * 3333.0;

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

double Seconds(clockid_t clock) {
    timespec ts;
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void BM_FrameLoopPacing(benchmark::State& state) {
    double error = 0.0, jitter = 0.0, worst = 0.0, mainShare = 0.0, processShare = 0.0;
    for (auto _ : state) {
        PacedApp app;
        if (app.Init(0) == 0) {
            state.SkipWithError("no window: an X server (DISPLAY) is needed");
            return;
        }
        const double wall0 = Seconds(CLOCK_MONOTONIC);
        const double main0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        const double process0 = ProcessCpuSeconds();
        app.Run();
        const double wall = Seconds(CLOCK_MONOTONIC) - wall0;
        mainShare = (Seconds(CLOCK_THREAD_CPUTIME_ID) - main0) / wall;
        processShare = (ProcessCpuSeconds() - process0) / wall;

        // The first period runs from the timer's configuration, not a frame.
        const std::vector<int64_t>& ends = app.FrameEnds();
        std::vector<double> periods;
        for (size_t i = 2; i < ends.size(); ++i) periods.push_back(double(ends[i] - ends[i - 1]));
        if (periods.empty()) continue;
        double sum = 0.0;
        worst = 0.0;
        for (double p : periods) {
            sum += p;
            worst = std::max(worst, std::fabs(p - kPeriodUsec));
        }
        const double mean = sum / double(periods.size());
        double squares = 0.0;
        for (double p : periods) squares += (p - mean) * (p - mean);
        error = mean - kPeriodUsec;
        jitter = std::sqrt(squares / double(periods.size()));
    }
    state.counters["period_error_us"] = error;
    state.counters["jitter_us"] = jitter;
    state.counters["worst_us"] = worst;
    state.counters["main_cpu_share"] = mainShare;
    state.counters["process_cpu_share"] = processShare;
}
BENCHMARK(BM_FrameLoopPacing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
