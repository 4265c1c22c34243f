// 1,000 textured-quad nodes (a 4 x 4 DDS) with one billboard command each:
// the leaves of an effect queued by the draw hook, whose module puts the
// command on the node in the draw phase; drawn through the render queue when
// the draw context executes (leaf draw, sort, opaque and translucent passes;
// llvmpipe, glFinish included), against the 16.683 ms frame. Anchor: the
// same 16-pixel squares as 1,000 coloured screen-quad primitive lists drawn
// by executing the same context. Both report the pixels they cover.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_graphics.h"
#include "bench/bench_scene.h"
#include "bench/frame_share.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/effect/lck_draw_hook.h"
#include "effects/runtime/effect/lck_effect.h"
#include "effects/runtime/module/lck_module.h"
#include "effects/runtime/module/lck_module_registry.h"
#include "effects/runtime/renderer/lck_quad_node.h"
#include "effects/runtime/renderer/lck_register_renderers.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "effects/runtime/table/lck_resource_type_registry.h"
#include "framework/memory/address_reservation.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "tests/effects/runtime/effect/play_desc.h"
#include "tools/formats/dds_writer.h"
#include "tools/formats/effect_data_writer.h"

namespace {

constexpr int kQuads = 1000;
constexpr int kWidth = 640, kHeight = 480;
constexpr float kSide = 16.0f;

// The first corner of square i, in pixels.
float SquareX(int i) { return float((i * 7) % 620); }
float SquareY(int i) { return float((i * 13) % 460); }

// The camera orthographic, one unit a pixel, the origin in the middle.
struct Scene : BenchScene {
    Scene() : BenchScene(kQuads + 16) { camera.SetFovy(0); }
};

// Lit pixels of the back buffer after a frame.
int CoveredPixels() {
    std::vector<uint8_t> p(size_t(kWidth) * kHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    int lit = 0;
    for (size_t i = 0; i < p.size(); i += 4) lit += (p[i] | p[i + 1] | p[i + 2]) != 0 ? 1 : 0;
    return lit;
}

void ClearWindow() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The draw phase of a billboard module: one billboard command a frame on
// its leaf's quad node, square i of the layout (i counted at construction).
class BillboardModule : public LckModule {
public:
    BillboardModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
        : LckModule(effect, emitter, slot) {
        m_state |= LCK_MODULE_DRAWS;
        const int i = s_made++ % kQuads;
        m_billboard = {SquareX(i) + kSide / 2 - kWidth / 2, SquareY(i) + kSide / 2 - kHeight / 2, 0.0f,
                       0xFFFFFFFFu, kSide, kSide, 0, 0, 1, 1, 0, 0};
        m_command = {&m_billboard, 1};
    }
    void OnDraw(LckMatrix*, float) override {
        auto* quad = dynamic_cast<LckQuadNodeBase*>(Slot()->renderer);
        if (quad != nullptr) quad->AddCommand(LCK_QUAD_BILLBOARDS, &m_command);
    }
    static int s_made;

private:
    LckBillboard m_billboard{};
    LckBillboardsCommand m_command{};
};
int BillboardModule::s_made = 0;

LckModule* MakeBillboardModule(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s) {
    return new BillboardModule(e, m, s);
}

// One emitter spawning 1,000 command-only quad leaves of a 4 x 4 grey DDS,
// one billboard module each.
EffectDesc QuadEffect() {
    EffectLeafDesc leaf = PlayLeaf({1});
    leaf.record.batchMin = float(kQuads);
    leaf.record.blendMode = 0;
    leaf.record.flags |= LCK_LEAF_COMMANDS_ONLY;
    leaf.resourceLists[0] = {0};
    return PlayEffect({PlayEmitter({leaf})});
}

std::vector<uint8_t> GreyDds() {
    DdsDesc d;
    DdsImage image = DdsMakeImage(d);
    for (uint32_t i = 0; i < image.levels[0].bytes; ++i) image.bytes[image.levels[0].offset + i] = 0x80;
    return image.bytes;
}

// Bytes in the address reservation, as a data bank holds them.
struct ReservedBytes {
    explicit ReservedBytes(const std::vector<uint8_t>& bytes)
        : size(bytes.size()), data(PlReservationAlloc(bytes.size(), 64)) {
        if (data != nullptr) std::memcpy(data, bytes.data(), bytes.size());
    }
    ~ReservedBytes() { PlReservationFree(data); }
    ReservedBytes(const ReservedBytes&) = delete;
    ReservedBytes& operator=(const ReservedBytes&) = delete;
    size_t size;
    void* data;
};

void BM_QuadNodesThroughQueue(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    LckRendererRegistry* renderers = LckRendererRegistryGet();
    if (renderers == nullptr || renderers->queue == nullptr) {
        state.SkipWithError("no render queue");
        return;
    }
    Scene scene;
    auto* types = new LckResourceTypeRegistry;
    LckRegisterRenderers(types, renderers);
    auto* modules = new LckModuleRegistry;
    modules->Insert(MakeBillboardModule, [] { return 1u; });
    ReservedBytes data(WriteEffectData({QuadEffect()}));
    ReservedBytes resources(WriteEffectResources({{"DDS ", 0, GreyDds(), 0, true}}));
    auto* set = new LckDataSet(data.data, data.size);
    set->BindResources(resources.data, resources.size);
    auto* effect = new LckEffect(1.0f);
    effect->Bind(set, 0, nullptr, modules);
    effect->Advance(1.0f);  // spawns every leaf
    effect->Execute();

    ClearWindow();
    LckDrawHookQueue(effect);
    scene.context.Execute(1);
    state.counters["covered_pixels"] = CoveredPixels();
    HyFrameEnd();
    for (auto _ : state) {
        LckDrawHookQueue(effect);
        scene.context.Execute(1);
        glFinish();
        state.PauseTiming();
        HyFrameEnd();
        effect->Advance(1.0f);
        effect->Execute();
        state.ResumeTiming();
    }
    FrameShare(state);
    delete effect;
    delete set;
    delete modules;
    LckUnregisterRenderers();
    LckRendererRegistrySet(renderers);  // the window's runtime keeps its registry
    delete types;
}
BENCHMARK(BM_QuadNodesThroughQueue)->Unit(benchmark::kMillisecond)->UseRealTime();

void BuildPrimLists() {
    for (int i = 0; i < kQuads; ++i) {
        const float x = SquareX(i), y = SquareY(i);
        const HyPrimColorVertex v[4] = {{x, y, -5, 0xFF808080u},
                                        {x + kSide, y, -5, 0xFF808080u},
                                        {x, y + kSide, -5, 0xFF808080u},
                                        {x + kSide, y + kSide, -5, 0xFF808080u}};
        HyPrimBegin();
        HyPrimSetType(4, 0);
        HyPrimAddBatchColor(v, 4, 4, nullptr);
        HyPrimEnd();
    }
}

void BM_PrimListAnchor(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    Scene scene;
    ClearWindow();
    BuildPrimLists();
    scene.context.Execute(1);
    state.counters["covered_pixels"] = CoveredPixels();
    HyFrameEnd();
    for (auto _ : state) {
        BuildPrimLists();
        scene.context.Execute(1);
        glFinish();
        state.PauseTiming();
        HyFrameEnd();
        state.ResumeTiming();
    }
    FrameShare(state);
}
BENCHMARK(BM_PrimListAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
