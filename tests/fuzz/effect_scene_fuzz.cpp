// Effect scenes loaded from a pair of chunks in memory, no banks loaded: the
// first byte is a mode, the next two give the effect data chunk's length,
// the rest is the effect data chunk followed by the resource list chunk.
// With mode bit 0 the chunks' size words are made to fit their bytes, so
// that mutations reach the readers. The scene copies both; the bytes given
// must never change. Loaded scenes are run for a few frames, then cleared.
// With mode bit 4 the chunks go to a scene-resource list instead, which runs
// its instances the same way. Neither makes more instances than the data
// chunk has entries inside its declared size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects/base/heap/lck_heap.h"
#include "effects/runtime/data/lck_effect_records.h"
#include "effects/runtime/startup/lck_runtime.h"
#include "effects/runtime/table/lck_element.h"
#include "effects/runtime/table/lck_resource_type_registry.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/scene_resources/effect_modules.h"
#include "engine/scene_resources/scene_resources.h"
#include "framework/core/debug.h"
#include "framework/memory/address_reservation.h"

namespace {

volatile uint8_t g_sceneSink;

class SceneFuzzResource : public LckElement {
public:
    uint32_t GetTypeId() const override { return 0; }
    int32_t Read(const void* record) override {
        g_sceneSink = static_cast<const LckResourceRecord*>(record)->tag[0];
        return 1;
    }
};

LckElement* MakeSceneFuzzResource(const LckResourceRecord*) { return new SceneFuzzResource; }

void StartSceneRuntime() {
    constexpr uint32_t kHeap = 8u << 20;
    LckRuntimeInit(PlReservationAlloc(kHeap, 64), kHeap);
    auto* registry = new LckResourceTypeRegistry;
    registry->Insert(MakeSceneFuzzResource, +[]() -> uint32_t { return 0x514B4946; });  // "QKIF"
    LckSystemSet(registry);
}

// The chunk's payload-size word made to fit `bytes` (header size 16).
void FitChunk(std::vector<uint8_t>& chunk) {
    if (chunk.size() < 16) return;
    const uint32_t payload = uint32_t(chunk.size() - 16), header = 16;
    std::memcpy(chunk.data() + 4, &payload, 4);
    std::memcpy(chunk.data() + 8, &header, 4);
}

// The entries that lie inside the data chunk's declared size, read from the
// given bytes: no load may make more instances than these.
uint32_t EntriesInside(const std::vector<uint8_t>& lbda) {
    if (lbda.size() < 32) return 0;
    uint32_t payload, header;
    std::memcpy(&payload, lbda.data() + 4, 4);
    std::memcpy(&header, lbda.data() + 8, 4);
    const uint64_t size = std::min<uint64_t>(uint64_t(payload) + header, lbda.size());
    return uint32_t((size - 32) / 8);
}

// Copies of both chunks as a scene-resource entry, run for a few frames.
void RunSceneResources(const std::vector<uint8_t>& lbda, const std::vector<uint8_t>& lbrs, uint8_t mode) {
    void* data = std::malloc(lbda.size() + 1);
    void* resources = std::malloc(lbrs.size() + 1);
    if (data == nullptr || resources == nullptr) {
        std::free(data);
        std::free(resources);
        return;
    }
    if (!lbda.empty()) std::memcpy(data, lbda.data(), lbda.size());
    if (!lbrs.empty()) std::memcpy(resources, lbrs.data(), lbrs.size());
    SceneResources manager;
    SceneRes_Init(&manager, EffectModules_Get());
    const int32_t create = (mode & 2) != 0 ? 0 : 1;
    if (SceneRes_AddToList(&manager, 1, data, lbda.size(), resources, lbrs.size(), "fuzz_o.bin", create) == 1) {
        const SceneResourceEntry* e = manager.lists[1];
        uint32_t made = 0;
        for (uint32_t i = 0; i < e->count; ++i) made += e->instances[i] != nullptr ? 1 : 0;
        if (made > EntriesInside(lbda)) __builtin_trap();
        for (int frame = 0; frame < 4; ++frame) {
            SceneRes_UpdateAll(&manager, 1.0f, (mode & 8) != 0 ? 1 : 0);
            SceneRes_ExecuteAll(&manager);
            g_sceneSink = uint8_t(SceneRes_AllFinished(&manager));
        }
        SceneRes_ResetAll(&manager);
        SceneRes_UpdateAll(&manager, 2.5f, 0);
    }
    SceneRes_ReleaseAll(&manager);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > (1u << 22)) return 0;
    static const bool started = (PlDebugSetLevel(0), StartSceneRuntime(), true);
    (void)started;
    const uint8_t mode = data[0];
    const size_t rest = size - 3;
    const size_t split = rest == 0 ? 0 : (size_t(data[1]) | size_t(data[2]) << 8) % (rest + 1);
    std::vector<uint8_t> lbda(data + 3, data + 3 + split);
    std::vector<uint8_t> lbrs(data + 3 + split, data + size);
    if ((mode & 1) != 0) {
        FitChunk(lbda);
        FitChunk(lbrs);
    }
    const std::vector<uint8_t> dataBefore = lbda, resourcesBefore = lbrs;
    if ((mode & 16) != 0) {
        RunSceneResources(lbda, lbrs, mode);
        return 0;
    }

    auto* scene = new CAvpDiamante((mode & 2) != 0 ? 0 : 1);
    const int32_t variant = (mode & 4) != 0 ? 0 : -1;
    if (scene->Load(lbda.data(), lbda.size(), lbrs.data(), lbrs.size(), variant) == 1) {
        int32_t made = 0;
        for (int32_t i = 0; i < scene->GetInstanceCount(); ++i) made += scene->GetInstance(i) != nullptr ? 1 : 0;
        if (uint32_t(made) > EntriesInside(lbda)) __builtin_trap();
        scene->SetRestart((mode & 8) != 0 ? 1 : 0);
        for (int frame = 0; frame < 4; ++frame) {
            scene->Advance();
            scene->Execute();
            g_sceneSink = uint8_t(scene->IsFinished());
        }
        scene->Restart();
        scene->AdvanceBy(2.5f);
    }
    if (lbda != dataBefore || lbrs != resourcesBefore) __builtin_trap();
    delete scene;
    return 0;
}
