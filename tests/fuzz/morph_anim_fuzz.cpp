// Feeds arbitrary bytes as morph target sets, light motions and material
// motions (file form; see morph_anim_models.h for the input layout) against
// a writer-made model. An accepted input is sized, then written into a block
// of exactly that size (which the write pass must fill to the same size),
// then animated at frames around its range, so a read or write outside the
// model, the data or the block shows up under the address sanitizer (or on
// the inaccessible page behind the block).
#include <sys/mman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/core/debug.h"
#include "graphics/lib/copy/qv_model_instance.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/motion/qv_motion_check.h"
#include "graphics/lib/view/qv_light_slots.h"
#include "tests/fuzz/morph_anim_models.h"

namespace {

using namespace morph_anim_fuzz;

// One mapping: the model image at its start, then the block area, whose
// end touches an inaccessible page. A block of exactly `bytes` bytes ends
// there, so any write or read past it faults, and every link of a copy
// reaches the model.
constexpr size_t kModelArea = 1u << 20, kBlockArea = 1u << 16, kPage = 4096;

struct Setup {
    uint8_t* region = nullptr;
    QvObject* model = nullptr;
};

const Setup& TheSetup() {
    static Setup s = [] {
        Setup r;
        void* p = mmap(nullptr, kModelArea + kBlockArea + kPage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return r;
        r.region = static_cast<uint8_t*>(p);
        mprotect(r.region + kModelArea + kBlockArea, kPage, PROT_NONE);
        const std::vector<uint8_t> file = ModelWriteFile(Model());
        if (file.empty() || file.size() > kModelArea) return r;
        std::memcpy(r.region, file.data(), file.size());
        r.model = qvModelFileLoad(r.region, file.size());
        return r;
    }();
    return s;
}

// A block of exactly `bytes` bytes (a multiple of 4), or null when too big.
uint8_t* ExactBlock(uint32_t bytes) {
    if (bytes > kBlockArea) return nullptr;
    uint8_t* end = TheSetup().region + kModelArea + kBlockArea;
    std::memset(end - kBlockArea, 0xEE, kBlockArea);
    return end - bytes;
}

float Frame(const QvMotion* m, int i) {
    const float frames[] = {m->start, m->end, 0.5f * (m->start + m->end), m->start - 3.0f, m->end + 7.5f};
    return frames[i];
}

void Morph(const uint8_t* data, size_t size, uint8_t variant) {
    std::unique_ptr<uint64_t[]> storage(new uint64_t[size / 8 + 1]());
    std::memcpy(storage.get(), data, size);
    const QvMorphTargetSet* set = MorphSetRelocateImage(storage.get(), size, kBuffers);
    if (set == nullptr) return;
    const QvObject* model = TheSetup().model;
    const QvDataSpan span = {storage.get(), reinterpret_cast<uint8_t*>(storage.get()) + size};
    const uint32_t flags = (variant & 0x3FF) | ((variant & 0x80) ? uint32_t(QV_INSTANCE_PRIVATE_PARTS) : 0u);
    const uint32_t bytes = qvModelCopyInstanceSize(model, set, flags, span);
    if (bytes == 0) return;
    uint8_t* block = ExactBlock(bytes);
    if (block == nullptr) return;
    if (qvModelCopyInstance(block, model, set, flags, span) != bytes) __builtin_trap();
    std::vector<float> weights(size_t(set->count), 0.0f);
    for (size_t j = 0; j < weights.size(); ++j) weights[j] = float(int8_t(data[j % size])) / 64.0f;
    qvMorphVertices(reinterpret_cast<QvObject*>(block), model, set, weights.data(), 0x1FFF);
}

QvMotion* Motion(const uint8_t* data, size_t size, std::unique_ptr<uint64_t[]>* storage) {
    storage->reset(new uint64_t[size / 8 + 1]());
    std::memcpy(storage->get(), data, size);
    QvMotion* motion = MotionRelocateImage(storage->get(), size);
    if (motion == nullptr) return nullptr;
    const auto* begin = reinterpret_cast<const uint8_t*>(storage->get());
    if (!qvMotionCheck(motion, begin, begin + size, "morph_anim_fuzz")) return nullptr;
    if (!std::isfinite(motion->start) || !std::isfinite(motion->end)) return nullptr;
    return motion;
}

void Light(const uint8_t* data, size_t size, uint8_t variant) {
    std::unique_ptr<uint64_t[]> storage;
    const QvMotion* motion = Motion(data, size, &storage);
    if (motion == nullptr) return;
    const uint32_t types[] = {1, 2, 4, 8, 16, 32, 0x10000, 0};
    const uint32_t type = types[variant % 8];
    // Light data of the input's bytes, as long as the variant's high bits say.
    const uint32_t dataBytes = uint32_t(variant >> 3) * 4;
    // The entry with its data behind it, in one allocation of exact size.
    std::unique_ptr<uint8_t[]> light(new uint8_t[8 + dataBytes]);
    auto* source = reinterpret_cast<QvLightEntry*>(light.get());
    source->type = type;
    source->data = 0;
    for (uint32_t i = 0; i < dataBytes; ++i) light[8 + i] = data[i % size];
    if (dataBytes > 0) PlAddrWordSet(&source->data, light.get() + 8);
    const uint32_t bytes = qvLightAnimSize(source, dataBytes);
    if (bytes == 0) return;
    std::unique_ptr<uint8_t[]> out(new uint8_t[bytes]);
    for (int i = 0; i < 5; ++i) {
        qvLightAnimApply(reinterpret_cast<QvLightAnimBlock*>(out.get()), source, motion, Frame(motion, i));
    }
}

void Material(const uint8_t* data, size_t size) {
    std::unique_ptr<uint64_t[]> storage;
    const QvMotion* motion = Motion(data, size, &storage);
    if (motion == nullptr) return;
    const QvObject* model = TheSetup().model;
    const uint32_t bytes = qvMaterialAnimSize(model, motion);
    if (bytes == 0) return;
    uint8_t* block = ExactBlock(bytes);
    if (block == nullptr) return;
    if (qvMaterialAnimBuild(block, model, motion) != bytes) __builtin_trap();
    for (int i = 0; i < 5; ++i) qvMaterialAnimApply(reinterpret_cast<QvObject*>(block), model, motion, Frame(motion, i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    if (size < 3 || size > (1u << 20) || TheSetup().model == nullptr) return 0;
    const uint8_t mode = data[0], variant = data[1];
    data += 2;
    size -= 2;
    switch (mode % 3) {
        case kMorph: Morph(data, size, variant); break;
        case kLight: Light(data, size, variant); break;
        default: Material(data, size); break;
    }
    return 0;
}
