// The simulated cabinet.
#include "platform/jvs_sim_cabinet.h"

#include "platform/jvs_input_source.h"
#include "platform/jvs_sim_board.h"
#include "platform/jvs_sim_bus.h"
#include "platform/lbb_device.h"

namespace {

struct Cabinet {
    // The parts point at each other, so a Cabinet must stay where it was built. The source comes
    // before the board that takes its address.
    JvsLiveSource source;
    JvsScriptedSource script;
    JvsSimBoard board{&source};
    JvsSimBus bus;
    Cabinet() { bus.Attach(&board); }
};

Cabinet* g_cabinet = nullptr;

}  // namespace

JvsLiveSource* JvsSimCabinetInstall() {
    if (g_cabinet == nullptr) {
        g_cabinet = new Cabinet;
        LbbSetJvsBus(&g_cabinet->bus);
    }
    return &g_cabinet->source;
}

// Without an installed cabinet the frames are dropped.
void JvsSimCabinetPlay(std::vector<JvsInputState> frames, JvsScriptedSource::Refill refill) {
    if (g_cabinet == nullptr) return;
    // Assigned into the same member on each call, so the pointer given to the board stays valid.
    g_cabinet->script = JvsScriptedSource(std::move(frames));
    g_cabinet->script.SetRefill(std::move(refill));
    g_cabinet->board.SetInputSource(&g_cabinet->script);
}

void JvsSimCabinetRemove() {
    if (g_cabinet == nullptr) return;
    // Unplugged before the delete, so that the device is not left with a pointer to a freed bus.
    LbbSetJvsBus(nullptr);
    delete g_cabinet;
    g_cabinet = nullptr;
}

JvsLiveSource* JvsSimCabinetSource() { return g_cabinet != nullptr ? &g_cabinet->source : nullptr; }

JvsSimBoard* JvsSimCabinetBoard() { return g_cabinet != nullptr ? &g_cabinet->board : nullptr; }
