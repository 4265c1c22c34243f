// The update phase of 1,000 draw leaves moved by four translation modules
// each (a sine swing, a random rate, a goal walk over three keys and a
// constant offset), leaf updates and steps included, as a share of the
// 16.683 ms frame; beside it the same leaves without modules.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "bench/frame_share.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/modules/catalogue/lck_module_catalogue.h"
#include "effects/modules/translation/lck_keyed_translation_blocks.h"
#include "effects/modules/translation/lck_translation_blocks.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/leaf/lck_leaf.h"
#include "effects/runtime/startup/lck_runtime.h"
#include "framework/memory/address_reservation.h"
#include "tests/effects/modules/module_leaf_rig.h"
#include "tools/formats/effect_block_writer.h"

namespace {

constexpr int kLeaves = 1000;

// Four modules a leaf, or none.
EffectDesc BenchEffect(bool modules) {
    // Stays empty for the baseline, so both runs use the same leaf description and differ only in
    // this chain.
    std::vector<EffectModuleDesc> chain;
    if (modules) {
        chain.push_back(EffectBlockModule(6, LckMtsiBlock{60, 0, 0, -1, 1, 0, 0, 0, 0, 1, 0}));
        chain.push_back(EffectBlockModule(4, LckTradBlock{{-1, -1, -1}, {1, 1, 1}, 0, 0, 1, 0}));
        const std::vector<LckMtgoKey> keys = {{{4, 0, 0}, 1, 30, 1, 0, 0, 0, 1, 0},
                                              {{0, 4, 0}, 2, 20, 2, 1, 0, 0, 1, 0},
                                              {{0, 0, 4}, 0, 40, 1, 0, 0, 0, 1, 0}};
        chain.push_back(EffectKeyedModule(8, LckMtgoBlock{{0}, 0}, keys));
        chain.push_back(EffectBlockModule(0, LckMtnoBlock{{0, 0.5f, 0}, 0, 0}));
    }
    return RigEffect(std::move(chain));
}

void BM_LeafUpdates(benchmark::State& state) {
    // 16 MiB, taken from the address reservation and handed to the runtime as its heap.
    constexpr uint32_t kHeap = 16u << 20;
    void* area = PlReservationAlloc(kHeap, 64);
    // Has to come before the inner block. The braces make the data set and the contexts go out of
    // scope before LckRuntimeShutdown runs below.
    LckRuntimeInit(area, kHeap);
    {
        auto* registry = new LckModuleRegistry;
        EffectModules_RegisterAll(registry);
        // The data set is given a pointer into these bytes, so the vector is declared first and
        // outlives it.
        std::vector<uint8_t> chunk = WriteEffectData({BenchEffect(state.range(0) != 0)});
        LckDataSet set(chunk.data(), chunk.size());
        // Selected from the outside in, effect then emitter then leaf, and before any leaf is
        // constructed from the effect's data set.
        set.SelectEffect(0);
        set.SelectEmitter(0);
        set.SelectLeaf(0);
        LckEffectContext effect;
        effect.dataSet = &set;
        effect.registry = registry;
        effect.step = effect.baseStep = 1.0f;
        LckEmitterContext emitter;
        std::vector<LckLeaf*> leaves;
        for (int i = 0; i < kLeaves; ++i) {
            // The count and the index are narrowed to 16 bits, so kLeaves must stay at or below
            // 65535.
            leaves.push_back(new LckLeaf(&effect, &emitter, LckSpawnFacts{uint16_t(kLeaves), uint16_t(i), 0, -1, -1}));
        }
        LckMatrix parent;
        LckMtxIdentity(&parent);
        for (auto _ : state) {
            // Every leaf is updated before the first is stepped, and the emitter's time moves on
            // only after both passes, so all the leaves in a frame work from the same emitter
            // time.
            for (LckLeaf* leaf : leaves) leaf->Update(&parent);
            for (LckLeaf* leaf : leaves) leaf->Step();
            emitter.time += 1.0f;
            benchmark::ClobberMemory();
        }
        FrameShare(state);
        // The leaves go first, while the registry and the contexts they were built with still
        // exist.
        for (LckLeaf* leaf : leaves) delete leaf;
        delete registry;
    }
    LckRuntimeShutdown();
    // Freed last, since the runtime's heap lies in this area until the shutdown is done.
    PlReservationFree(area);
}
// Argument 1 runs with the modules and 0 without; the difference between the two is the cost of
// 4,000 modules a frame.
BENCHMARK(BM_LeafUpdates)->Arg(1)->Arg(0)->ArgName("translation_modules")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
