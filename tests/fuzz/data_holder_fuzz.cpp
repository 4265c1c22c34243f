// The shape and morph-motion openers on arbitrary bytes: the first byte picks
// the opener, the rest is the model-library chunk file. A refused file must
// be left as it was; an opened one answers its fields from inside the image.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/core/debug.h"
#include "graphics/lib/debug/qv_error.h"
#include "graphics/objects/morph/qv_data_holder.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

void Quiet(int32_t, int32_t) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    qvInitErrorTable();
    qvSetErrorCallback(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool morph = data[0] & 1;
    std::vector<uint8_t> image(data + 1, data + size);
    const std::vector<uint8_t> stored = image;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(image.data());
    const uintptr_t end = begin + image.size();
    if (!morph) {
        QvShapeHolder shape{nullptr};
        if (qvShapeOpen(&shape, image.data(), image.size()) == 0) {
            Require(shape.data == nullptr && image == stored);
            return 0;
        }
        const uintptr_t at = reinterpret_cast<uintptr_t>(shape.data);
        Require(at >= begin && at <= end);
        qvShapeClose(&shape);
        Require(shape.data == nullptr);
        return 0;
    }
    QvMorphMotionHolder holder{};
    if (qvMorphMotionOpen(&holder, image.data(), image.size()) == 0) {
        Require(holder.data == nullptr && image == stored);
        return 0;
    }
    const uintptr_t at = reinterpret_cast<uintptr_t>(holder.data);
    Require(at >= begin && at + 12 <= end);
    volatile float frame = qvMorphMotionLastFrame(&holder);
    (void)frame;
    // Without the object layer's weight array nothing is written.
    Require(qvMorphSetWeight(&holder, 0, 3, 1.0f) == 0.0f);
    Require(qvMorphGetWeight(&holder, 0, 3) == 0.0f);
    qvMorphMotionClose(&holder);
    return 0;
}
