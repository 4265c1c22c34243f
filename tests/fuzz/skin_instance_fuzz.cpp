// Feeds arbitrary bytes to the model-file loader and, for an accepted model,
// builds a skinned instance in client memory (size pass, then the block,
// which must take exactly the size the pass gave) and updates it three times:
// with every node visible, with the visibility words taken from the input,
// and with no visibility array. The matrix list is filled from the input too.
// A read or write outside the model or the block shows up under the address
// sanitizer.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/core/debug.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/skin/qv_skin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    if (size == 0) return 0;
    std::vector<uint8_t> image(data, data + size);
    QvObject* m = qvModelFileLoad(image.data(), image.size());
    if (m == nullptr) return 0;
    const uint32_t bytes = qvSkinInstanceBuild(nullptr, m, 0);
    std::vector<uint64_t> block(bytes / 8 + 1);
    if (qvSkinInstanceBuild(block.data(), m, 0) != bytes) __builtin_trap();
    auto* instance = reinterpret_cast<QvSkinInstance*>(block.data());

    // Palettes hold 16-bit slots: a larger slot count is never read.
    const int32_t slots = m->matrixSlotCount < 1 ? 1 : m->matrixSlotCount > 0x10000 ? 0x10000
                                                                                  : m->matrixSlotCount;
    std::vector<QvMatrix> matrices(size_t(slots), QvMatrix{});
    for (size_t i = 0; i < matrices.size(); ++i) {
        for (int e = 0; e < 16; ++e) {
            matrices[i].m[e] = float(int8_t(data[(i * 16 + size_t(e)) % size])) / 16.0f;
        }
    }
    std::vector<uint32_t> visibility(size_t(m->nodeCount > 0 ? m->nodeCount : 1), 0);
    qvSkinInstanceUpdate(instance, matrices.data(), visibility.data());
    for (size_t i = 0; i < visibility.size(); ++i) visibility[i] = data[i % size] & 1;
    qvSkinInstanceUpdate(instance, matrices.data(), visibility.data());
    qvSkinInstanceUpdate(instance, matrices.data(), nullptr);
    return 0;
}
