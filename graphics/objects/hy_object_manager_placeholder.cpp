// Stands in for the object layer's object manager until it is built.
#include "graphics/objects/hy_object_manager_placeholder.h"

namespace {

// Keeps one small record behind a file-wide pointer; that pointer being non-null is the whole test
// of whether a manager exists.
struct Manager {
    PlHeap* heap;
};
Manager* g_manager = nullptr;

}  // namespace

int HyObjectManager_Reset() {
    g_manager = nullptr;
    return 1;
}

int HyObjectManager_Create(PlHeap* heap) {
    // A second create is refused, so the first manager keeps its heap.
    if (g_manager != nullptr) return 0;
    g_manager = new Manager{heap};
    return 1;
}

int HyObjectManager_Destroy() {
    if (g_manager == nullptr) return 0;
    // Only the record goes; the heap it points to is untouched.
    delete g_manager;
    g_manager = nullptr;
    return 1;
}

int HyObjectManager_CheckAbsent() { return g_manager == nullptr ? 1 : 0; }

int HyObjectManager_Frame() { return g_manager != nullptr ? 1 : 0; }

PlHeap* HyObjectManager_GetHeap() { return g_manager != nullptr ? g_manager->heap : nullptr; }
