// Effect scenes loaded from a pair of chunks in memory, no banks loaded: the
// first byte is a mode, the next two give the effect data chunk's length,
// the rest is the effect data chunk followed by the resource list chunk.
// With mode bit 0 the chunks' size words are made to fit their bytes, so
// that mutations reach the readers. The scene copies both; the bytes given
// must never change. Loaded scenes are run for a few frames, then cleared.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/base/heap/lck_heap.h"
#include "effects/runtime/data/lck_effect_records.h"
#include "effects/runtime/startup/lck_runtime.h"
#include "effects/runtime/table/lck_element.h"
#include "effects/runtime/table/lck_resource_type_registry.h"
#include "engine/effect_scene/avp_scene.h"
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

    auto* scene = new CAvpDiamante((mode & 2) != 0 ? 0 : 1);
    const int32_t variant = (mode & 4) != 0 ? 0 : -1;
    if (scene->Load(lbda.data(), lbda.size(), lbrs.data(), lbrs.size(), variant) == 1) {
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
