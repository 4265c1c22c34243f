// The "frame_share" counter: the time of one iteration as a plain share of
// the game's 16.683 ms frame.
#pragma once

#include <benchmark/benchmark.h>

inline void FrameShare(benchmark::State& state) {
    constexpr double kFrameSeconds = 16.683e-3;
    state.counters["frame_share"] =
        benchmark::Counter(double(state.iterations()) * kFrameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
