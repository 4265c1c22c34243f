// Stands in for the effect runtime's model options until they are built.
#include "effects/runtime/lck_registry_placeholder.h"

namespace {

const uint64_t* g_stateList = nullptr;

}  // namespace

int32_t LckSetShaderStateList(const uint64_t* masks) {
    if (masks == nullptr) return 0;
    for (int32_t i = 0; i < kLckShaderStateListMax; ++i) {
        if (masks[i] == ~0ull) {
            g_stateList = masks;
            return 1;
        }
    }
    return 0;
}

const uint64_t* LckGetShaderStateList() { return g_stateList; }
