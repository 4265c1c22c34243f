// Effect modules over random parameter blocks: the first byte picks a module
// type among the ids below, the second is a mode, the third counts pointer
// links (up to 15) given next as pairs of 16-bit block offsets {field,
// target}; the rest is the parameter block. A writer-made effect holds one
// leaf with that module (and a translation module behind it); the leaf is
// made by the catalogue's registry, then updated, drawn and stepped for a
// few frames with an event on the way; the types that work on the leaf's
// quad node get one. Blocks and key lists that do not lie
// inside the data must stop the module, never be read past.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/catalogue/lck_module_catalogue.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/leaf/lck_leaf.h"
#include "effects/runtime/renderer/lck_register_renderers.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "effects/runtime/startup/lck_runtime.h"
#include "effects/runtime/table/lck_resource_type_registry.h"
#include "framework/core/debug.h"
#include "framework/memory/address_reservation.h"
#include "game/stage/effect_commands/game_effect_modules.h"
#include "graphics/objects/render_queue/hy_render_queue.h"
#include "tests/fuzz/effect_module_fuzz_ids.h"
#include "tools/formats/effect_data_writer.h"

namespace {

// Types that work on the leaf's quad node get one.
bool NeedsQuadNode(uint32_t id) { return id == 613 || id == 400 || id == 810003 || id == 810004; }

volatile float g_sink;

LckModuleRegistry* StartRuntime() {
    constexpr uint32_t kHeap = 8u << 20;
    LckRuntimeInit(PlReservationAlloc(kHeap, 64), kHeap);
    auto* registry = new LckModuleRegistry;
    GameEffectModules_Register();
    EffectModules_RegisterAll(registry);
    LckRegisterRenderers(new LckResourceTypeRegistry, new LckRendererRegistry(64));
    LckCamera* camera = LckCurrentCamera();
    if (camera != nullptr) {
        camera->SetEye(0.0f, 1.0f, 10.0f);
        camera->SetTarget(0.0f, 0.0f, 0.0f);
    }
    return registry;
}

uint16_t Half(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > (1u << 16)) return 0;
    static LckModuleRegistry* const registry = (PlDebugSetLevel(0), StartRuntime());
    const uint8_t mode = data[1];
    const size_t links = data[2] & 15;
    if (size < 3 + 4 * links) return 0;

    EffectModuleDesc module;
    module.record.typeId = kEffectModuleFuzzIds[data[0] % kEffectModuleFuzzIdCount];
    module.record.flags = mode & 0x0B;  // hold, flag 2, draw flag
    module.record.eventKey = 1;
    module.record.windowStart = (mode & 0x10) != 0 ? 1.0f : 0.0f;
    module.record.windowEnd = (mode & 0x20) != 0 ? 3.0f : -1.0f;
    module.data.assign(data + 3 + 4 * links, data + size);
    const uint32_t words = uint32_t(module.data.size() / 4);
    for (size_t i = 0; i < links && words != 0; ++i) {
        const uint8_t* link = data + 3 + 4 * i;
        module.dataLinks.push_back({uint32_t(Half(link) % words) * 4, uint32_t(Half(link + 2) % (words + 1)) * 4});
    }
    EffectModuleDesc behind;  // a constant offset after it
    behind.record.typeId = 0;
    behind.record.windowEnd = -1.0f;
    behind.data.assign(20, 0);

    EffectGroupDesc group;
    group.record.key = 5;
    group.modules = {module, behind};
    EffectLeafDesc leaf;
    leaf.record.rendererKind = NeedsQuadNode(module.record.typeId) ? LCK_RENDERER_QUAD : 99;
    leaf.record.lifeMin = -1.0f;
    leaf.record.lifeMax = -1.0f;
    leaf.record.keepRotation = (mode & 0x40) != 0 ? 1 : 0;
    leaf.groups.push_back(group);
    EffectEmitterDesc emitter;
    emitter.record.attachNode = -1;
    emitter.leaves.push_back(leaf);
    EffectDesc effect;
    effect.emitters.push_back(emitter);
    std::vector<uint8_t> chunk = WriteEffectData({effect});
    if (chunk.empty()) return 0;

    auto* set = new LckDataSet(chunk.data(), chunk.size());
    if (set != nullptr && set->SelectEffect(0) == 1 && set->SelectEmitter(0) == 1 && set->SelectLeaf(0) == 1) {
        LckEffectContext context;
        context.dataSet = set;
        context.registry = registry;
        context.baseStep = 1.0f;
        LckEmitterContext emitterContext;
        emitterContext.time = float(mode >> 7) * 1000.5f;
        LckMatrix parent;
        LckMtxIdentity(&parent);
        LckMtxRotateY(&parent, 0x2000, nullptr);
        auto* l = new LckLeaf(&context, &emitterContext, LckSpawnFacts{4, uint16_t(mode & 3), 0, -1, -1});
        const float steps[4] = {1.0f, 0.5f, 0.0f, 2.0f};
        for (int frame = 0; l != nullptr && frame < 6; ++frame) {
            context.step = steps[(mode >> (frame & 1) * 2) & 3];
            if (frame == 3) {
                // Types 105 and 122 take event 0's shift by pointer; the others
                // take the argument as a number.
                static const float kShift[3] = {0.5f, -0.25f, 1.0f};
                const uint32_t type = module.record.typeId;
                const uintptr_t value2 = type == 105 || type == 122 ? reinterpret_cast<uintptr_t>(kShift)
                                                                     : uintptr_t(data[0] >> 4 & 3);
                l->DispatchEvent(1, data[0] >> 6 & 1, value2);
            }
            l->Update(&parent);
            l->Draw();
            l->Step();
            emitterContext.time += context.step;
            g_sink = l->world.m[12] + l->world.m[13] + l->world.m[14];
        }
        delete l;
        if (LckRendererRegistry* renderers = LckRendererRegistryGet()) renderers->queue->Clear();
    }
    delete set;
    return 0;
}
