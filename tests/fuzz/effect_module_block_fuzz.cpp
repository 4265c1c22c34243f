// Effect modules over random parameter blocks: the first byte picks a module
// type among the ids below, the second is a mode, the third counts pointer
// links (up to 15) given next as pairs of 16-bit block offsets {field,
// target}; the rest is the parameter block. A writer-made effect holds one
// leaf with that module (and a translation module behind it); the leaf is
// made by the catalogue's registry, then updated, drawn and stepped for a
// few frames with an event on the way. Blocks and key lists that do not lie
// inside the data must stop the module, never be read past.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/modules/catalogue/lck_module_catalogue.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/leaf/lck_leaf.h"
#include "effects/runtime/maths/lck_matrix.h"
#include "effects/runtime/startup/lck_runtime.h"
#include "effects/runtime/view/lck_camera.h"
#include "effects/runtime/view/lck_view.h"
#include "framework/core/debug.h"
#include "framework/memory/address_reservation.h"
#include "tools/formats/effect_data_writer.h"

namespace {

// The module types exercised; each family adds its ids.
constexpr uint32_t kIds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  11,  810001,
                             20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,  31,  40,
                             41, 43, 44, 45, 46, 47, 48, 49, 50, 550, 60, 61, 62,
                             63, 370, 373, 374, 200, 201, 202, 203, 204, 205, 206,
                             207, 230, 700, 701, 702, 703, 704, 705, 706, 707, 708,
                             709, 710, 711, 712, 150, 450, 451, 452, 101, 103, 105,
                             102, 611, 120, 122, 607, 600};

volatile float g_sink;

LckModuleRegistry* StartRuntime() {
    constexpr uint32_t kHeap = 8u << 20;
    LckRuntimeInit(PlReservationAlloc(kHeap, 64), kHeap);
    auto* registry = new LckModuleRegistry;
    EffectModules_RegisterAll(registry);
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
    module.record.typeId = kIds[data[0] % (sizeof kIds / sizeof kIds[0])];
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
    leaf.record.rendererKind = 99;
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
    }
    delete set;
    return 0;
}
