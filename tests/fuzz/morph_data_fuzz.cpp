// Morph targets and morph motions built from arbitrary file bytes: the first
// byte picks the constructor, the rest is the resource's file. A refused
// file leaves a failed resource; an accepted one is bound to a writer-made
// quad (a morph target to a morph, a morph motion to a writer-made target)
// and blended, and every block goes back when it is released.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "tests/fuzz/morph_data_samples.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

uint32_t UsedBlocks(PlHeap* heap) {
    PlHeapInfo info{};
    heap->GetInfo(&info, 0);
    return info.usedCount;
}

struct Fixture {
    PlHeap* heap = nullptr;
    HyModel* model = nullptr;
    HyMorphTarget* target = nullptr;
};

Fixture& Get() {
    static std::vector<uint8_t> area(8u << 20);
    static Fixture f = [] {
        Fixture x;
        x.heap = new PlHeap(area.data(), uint32_t(area.size()), 16);
        PlHeapSetCurrent(x.heap);
        HyObjectManager_Reset();
        HyObjectManager_Create(x.heap);
        static int deferred;
        HySetShaderBuildDeferred(&deferred);  // no GL: variants are only registered
        const std::vector<uint8_t> model = morph_data_fuzz::ModelFile();
        x.model = new HyModel(model.data(), model.size(), 0);
        const std::vector<uint8_t> target = morph_data_fuzz::TargetFile();
        x.target = new HyMorphTarget(target.data(), target.size());
        Require(x.model->GetModelObject() != nullptr && !x.target->IsFailed());
        return x;
    }();
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Fixture& f = Get();
    const uint32_t before = UsedBlocks(f.heap);
    const std::vector<uint8_t> file(data + 1, data + size);
    const HyModelHolder* holder = f.model->GetHolder();
    if (data[0] & 1) {
        auto* motion = new HyMorphMotion(file.data(), file.size());
        Require(!motion->IsFailed() || motion->GetEndFrame() == 0.0f);
        Require(!motion->IsFailed() || file.empty() || std::memcmp(file.data(), data + 1, file.size()) == 0);
        motion->SetBaseModel(f.model->GetModelObject());
        if (motion->Bind(f.target)) {
            const float end = motion->GetEndFrame();
            for (float frame : {0.0f, end * 0.5f, end, end + 3.0f}) holder->ApplyMorphMotion(motion, frame);
        } else {
            Require(motion->GetWork() == nullptr);
        }
        motion->Release();
    } else {
        auto* target = new HyMorphTarget(file.data(), file.size());
        Require(target->IsFailed() == (target->GetTargetSet() == nullptr));
        Require(!target->IsFailed() || file.empty() || std::memcmp(file.data(), data + 1, file.size()) == 0);
        auto* morph = new HyMorph;
        morph->SetBaseModel(f.model->GetModelObject());
        if (morph->Bind(target)) {
            morph->SetAllWeights(1.0f);
            holder->ApplyMorph(morph);
        } else {
            Require(morph->GetWork() == nullptr);
        }
        morph->Release();
        target->Release();
    }
    HyObjectManager_Frame();
    HyObjectManager_Frame();
    Require(UsedBlocks(f.heap) == before);
    return 0;
}
