// One frame of the module state machines for 1,000 leaves' worth of effect
// modules: eight no-op modules a leaf (four with open windows, two held
// windows, two that begin later), each given its update phase and its draw
// phase, as a share of the 16.683 ms frame. No anchor library.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/frame_share.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/module/lck_module.h"
#include "effects/runtime/startup/lck_runtime.h"
#include "framework/memory/address_reservation.h"
#include "tools/formats/effect_data_writer.h"

namespace {

// Runs the update and draw phases of 8,000 effect modules once per iteration, with callbacks that
// do nothing, so the time is that of the phase logic and its virtual calls. BenchEffect describes
// one leaf of eight modules, which is written to a chunk and read back through a data set. Each of
// the 1,000 leaves then builds its modules from that same description, with a render slot of its
// own. The runtime must be started before the modules are made and stopped only after they are
// deleted.
constexpr int kLeaves = 1000;
constexpr int kModulesPerLeaf = 8;

class NoOpModule : public LckModule {
public:
    NoOpModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
        : LckModule(effect, emitter, slot) {
        // Added to the state that the base constructor leaves, and it marks the module as one that
        // draws.
        m_state |= LCK_MODULE_DRAWS;
    }
    void OnBegin(LckMatrix*, float) override {}
    void OnUpdate(LckMatrix*, float) override {}
    void OnFinish(LckMatrix*, float) override {}
    void OnAfterEnd(LckMatrix*, float) override {}
    void OnApply(LckMatrix*, float) override {}
    void OnDrawBegin(LckMatrix*, float) override {}
    void OnDraw(LckMatrix*, float) override {}
    void OnDrawEnd(LckMatrix*, float) override {}
    void OnDrawAfterEnd(LckMatrix*, float) override {}
    void OnDrawApply(LckMatrix*, float) override {}
};

EffectDesc BenchEffect() {
    EffectGroupDesc group;
    // Each pair is a start and an end time, with -1 for no end. At time 100 modules 0 to 4 and 6
    // are inside their windows, module 5 is past its end at 90, and module 7 has yet to begin at
    // 200.
    const float windows[kModulesPerLeaf][2] = {{0, -1}, {0, -1}, {0, -1}, {0, -1},
                                               {0, 120}, {30, 90}, {60, -1}, {200, 400}};
    for (int i = 0; i < kModulesPerLeaf; ++i) {
        EffectModuleDesc m;
        m.record.typeId = uint32_t(i);
        m.record.windowStart = windows[i][0];
        m.record.windowEnd = windows[i][1];
        // Only modules 4 and 5, whose windows end at 120 and 90, are held.
        m.record.flags = (i == 4 || i == 5) ? uint32_t(LCK_MODULE_HOLD) : 0u;
        group.modules.push_back(m);
    }
    EffectLeafDesc leaf;
    leaf.groups.push_back(group);
    EffectEmitterDesc emitter;
    emitter.leaves.push_back(leaf);
    EffectDesc effect;
    effect.emitters.push_back(emitter);
    return effect;
}

void BM_ModulePhases(benchmark::State& state) {
    constexpr uint32_t kHeap = 16u << 20;
    void* area = PlReservationAlloc(kHeap, 64);
    LckRuntimeInit(area, kHeap);
    std::vector<uint8_t> chunk = WriteEffectData({BenchEffect()});
    LckDataSet set(chunk.data(), chunk.size());
    set.SelectEmitter(0);
    set.SelectLeaf(0);
    LckEffectContext effect;
    effect.dataSet = &set;
    LckEmitterContext emitter;
    // Sized once, because the modules keep being built with the addresses of its elements and a
    // later growth would move them. The eight modules of a leaf share one slot.
    std::vector<LckRenderSlot> slots(kLeaves);
    std::vector<LckModule*> modules;
    for (int leaf = 0; leaf < kLeaves; ++leaf) {
        for (int i = 0; i < kModulesPerLeaf; ++i) {
            // The constructor arguments are the same for all eight modules of a leaf, so the
            // selection made here is what tells them apart. It must come right before each
            // construction.
            set.SelectModule(-1, uint32_t(i));
            modules.push_back(new NoOpModule(&effect, &emitter, &slots[size_t(leaf)]));
        }
    }
    LckMatrix matrix;
    LckMtxIdentity(&matrix);
    int frame = 0;
    for (auto _ : state) {
        // Time runs from 0 to 599 and then jumps back to 0, so all windows, up to the one that
        // ends at 400, open again in each cycle.
        const float time = float(frame++ % 600);  // a 10 s cycle of windows
        for (LckModule* m : modules) {
            m->SetTime(time);
            // Each module gets its time first, then its update, then its draw. The matrix can be
            // shared by all, as the overrides never change it.
            m->UpdatePhase(&matrix, 1.0f);
            m->DrawPhase(&matrix, 1.0f);
        }
        benchmark::ClobberMemory();
    }
    FrameShare(state);
    // The modules go first, then the runtime, and last the memory that the runtime was given.
    for (LckModule* m : modules) delete m;
    LckRuntimeShutdown();
    PlReservationFree(area);
}
BENCHMARK(BM_ModulePhases)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
