// Checking a part's hit-shape data before use.
#include "framework/core/debug.h"
#include "game/collision/model_shape/model_hit_shapes.h"

namespace HitShapeData {

// Checks a block before handing out a pointer into it; nothing is copied, so the block must
// outlive the shapes' use.
const SHitShapeEntry* Shapes(const void* data, uint32_t size, uint32_t* count) {
    *count = 0;
    if (data == nullptr) return nullptr;
    if ((reinterpret_cast<uintptr_t>(data) & 3) != 0 || size < sizeof(SHitShapeData)) {
        PlErrorPrintf("HitShapeData: block of %u bytes refused; the part is empty", size);
        return nullptr;
    }
    const auto* header = static_cast<const SHitShapeData*>(data);
    // Size is at least 16 here, so the subtraction cannot wrap, and the 64-bit product cannot
    // either: 144 bytes leave 128, room for two 64-byte shapes.
    if (uint64_t(header->count) * sizeof(SHitShapeEntry) > size - sizeof(SHitShapeData)) {
        PlErrorPrintf("HitShapeData: %u shapes do not fit %u bytes; the part is empty",
                      header->count, size);
        return nullptr;
    }
    *count = header->count;
    return reinterpret_cast<const SHitShapeEntry*>(header + 1);
}

}  // namespace HitShapeData
