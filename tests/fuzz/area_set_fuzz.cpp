// Screen area sets on arbitrary bytes: the holder's check and relocation,
// then point tests drawn from a generator seeded by the input. A refused set
// keeps its bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/collision/area/area_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // A block of its own, 16-byte aligned as bank memory is.
    void* block = std::aligned_alloc(16, (size + 15) & ~size_t(15));
    if (block == nullptr) return 0;
    if (size > 0) std::memcpy(block, data, size);
    CAreaShape holder;
    const int accepted = CAreaShape::Init(&holder, block, uint32_t(size));
    if (!accepted && size > 0 && std::memcmp(block, data, size) != 0) __builtin_trap();
    if (accepted != 0) {
        uint32_t s = uint32_t(size) * 2654435761u | 1u;
        for (int n = 0; n < 32; ++n) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            const SAreaPoint p = {float(s & 0x3FF), float((s >> 10) & 0x3FF)};
            int32_t id = 0;
            holder.Test(&p, &id);
        }
        CAreaShape again;
        CAreaShape::Init(&again, block, uint32_t(size));
    }
    std::free(block);
    return 0;
}
