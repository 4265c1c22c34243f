// One frame of the hidden-command detector against the 16.683 ms frame
// ("frame_share", a plain share): player 0's input pushed into a full
// history ring and the history matched against all three commands, each
// enabled, with an input that never completes a sequence.
#include <benchmark/benchmark.h>

#include "bench/frame_share.h"
#include "framework/task/task.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/input_command/input_command.h"
#include "game/flow/input_command/input_command_task.h"

namespace {

void InputCommandFrame(benchmark::State& state) {
    if (PlayerSync::Create() != 1) {
        state.SkipWithError("no synchronisation block");
        return;
    }
    InputFrame held{};
    held.onScreen = 1;
    held.x = 320;
    held.y = 240;
    held.triggerHeld = 1;  // held, never pressed: no token starts
    PlayerSync::WriteInput(&held, 0);
    for (int32_t n = 0; n < INPUT_COMMAND_COUNT; ++n) InputCommandSetEnabled(n, 1);
    {
        MlTaskSystem system;
        auto* detector = new TInputCommand(new MlTask(&system));
        for (uint32_t i = 0; i < CInputHistoryRing::kCapacity; ++i) detector->Main();
        if (detector->GetRing().Count() != CInputHistoryRing::kCapacity - 1) {
            state.SkipWithError("the history ring is not full");
        } else {
            for (auto _ : state) {
                detector->Main();
                benchmark::ClobberMemory();
            }
            FrameShare(state);
        }
        if (InputCommandIsActivated(0) || InputCommandIsActivated(1) || InputCommandIsActivated(2))
            state.SkipWithError("a command matched");
    }
    InputCommandClearAll();
    PlayerSync::Destroy();
}
BENCHMARK(InputCommandFrame);

}  // namespace

BENCHMARK_MAIN();
