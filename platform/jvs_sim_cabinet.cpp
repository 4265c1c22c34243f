// The simulated cabinet.
#include "platform/jvs_sim_cabinet.h"

#include "platform/jvs_input_source.h"
#include "platform/jvs_sim_board.h"
#include "platform/jvs_sim_bus.h"
#include "platform/lbb_device.h"

namespace {

struct Cabinet {
    JvsLiveSource source;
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

void JvsSimCabinetRemove() {
    if (g_cabinet == nullptr) return;
    LbbSetJvsBus(nullptr);
    delete g_cabinet;
    g_cabinet = nullptr;
}

JvsLiveSource* JvsSimCabinetSource() { return g_cabinet != nullptr ? &g_cabinet->source : nullptr; }

JvsSimBoard* JvsSimCabinetBoard() { return g_cabinet != nullptr ? &g_cabinet->board : nullptr; }
