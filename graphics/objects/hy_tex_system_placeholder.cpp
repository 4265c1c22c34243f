// Stands in for the object layer's texture system until it is built.
#include "graphics/objects/hy_tex_system_placeholder.h"

namespace {

struct TexSystem {
    PlHeap* heap;
};
TexSystem* g_system = nullptr;

}  // namespace

int HyTexSysCreate(PlHeap* heap, int32_t) {
    if (g_system != nullptr || heap == nullptr) return 0;
    g_system = new TexSystem{heap};
    return 1;
}

int HyTexSysDestroy() {
    if (g_system == nullptr) return 0;
    delete g_system;
    g_system = nullptr;
    return 1;
}

int HyTexSysService() { return g_system != nullptr ? 1 : 0; }

PlHeap* HyTexSysGetHeap() { return g_system != nullptr ? g_system->heap : nullptr; }
