// One game frame of effect instances: 50 instances of one emitter with 40
// textured-quad leaves (one module each) advanced, executed and drawn through
// the draw hook's path into the render queue, and the queue sorted, as a
// share of the 16.683 ms frame (no GL: the queue's GL passes are the render
// queue's and quad node's own benchmarks). Also the runtime-heap blocks and
// the general allocations each spawned leaf takes. No anchor library.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_count.h"
#include "bench/frame_share.h"
#include "effects/base/heap/lck_heap.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/effect/lck_effect.h"
#include "effects/runtime/emitter/lck_emitter.h"
#include "effects/runtime/module/lck_module.h"
#include "effects/runtime/module/lck_module_registry.h"
#include "effects/runtime/renderer/lck_register_renderers.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "effects/runtime/table/lck_resource_type_registry.h"
#include "framework/memory/heap_core.h"
#include "graphics/objects/render_queue/hy_render_queue.h"
#include "tests/effects/runtime/effect/play_desc.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/effect_data_writer.h"

namespace {

constexpr int kInstances = 50;
constexpr int kLeaves = 40;

class StepModule : public LckModule {
public:
    using LckModule::LckModule;
    void OnUpdate(LckMatrix* matrix, float step) override { matrix->m[13] += step * 0.01f; }
};

LckModule* MakeStepModule(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s) {
    return new StepModule(e, m, s);
}

EffectDesc BenchEffect() {
    EffectLeafDesc leaf = PlayLeaf({1});
    leaf.record.batchMin = float(kLeaves);
    return PlayEffect({PlayEmitter({leaf})});
}

struct NoPolicy {};

uint32_t RuntimeBlocks() {
    PlHeapInfo info;
    PlHeapCore<NoPolicy>::GetInfo(LckHeapGetCurrent()->area, &info);
    return info.usedCount;
}

void BM_EffectFrame(benchmark::State& state) {
    LckRuntimeScope runtime(32u << 20);
    auto* types = new LckResourceTypeRegistry;
    LckRendererRegistry* renderers = LckRendererRegistryGet();
    LckRegisterRenderers(types, renderers);
    auto* modules = new LckModuleRegistry;
    modules->Insert(MakeStepModule, [] { return 1u; });
    std::vector<uint8_t> chunk = WriteEffectData({BenchEffect()});
    auto* set = new LckDataSet(chunk.data(), chunk.size());
    std::vector<LckEffect*> effects;
    for (int i = 0; i < kInstances; ++i) {
        effects.push_back(new LckEffect(1.0f));
        effects.back()->Bind(set, 0, nullptr, modules);
        effects.back()->MarkDrawQueued();
        effects.back()->World()->m[12] = float(i);
    }

    // The first frame spawns every leaf.
    const uint32_t blocksBefore = RuntimeBlocks();
    g_allocations = 0;
    g_counting = true;
    for (LckEffect* e : effects) e->Advance(1.0f);
    g_counting = false;
    const long spawned = long(kInstances) * kLeaves;
    state.counters["heap_blocks_per_leaf"] = double(RuntimeBlocks() - blocksBefore) / double(spawned);
    state.counters["general_allocs_per_leaf"] = double(g_allocations) / double(spawned);
    for (LckEffect* e : effects) e->Execute();

    HyRenderQueue* queue = renderers->queue;
    LckCamera* camera = LckCurrentCamera();
    for (auto _ : state) {
        for (LckEffect* e : effects) e->Advance(1.0f);
        for (LckEffect* e : effects) e->Execute();
        for (LckEffect* e : effects) e->Draw();
        queue->Sort(camera);
        benchmark::DoNotOptimize(queue->Count());
        queue->Clear();
    }
    FrameShare(state);
    for (LckEffect* e : effects) delete e;
    delete set;
    delete modules;
    LckUnregisterRenderers();
    delete types;
}
BENCHMARK(BM_EffectFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
