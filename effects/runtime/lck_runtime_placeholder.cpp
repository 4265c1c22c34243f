// Stands in for the effect runtime's start-up and shutdown until they are built.
#include "effects/runtime/lck_runtime_placeholder.h"

#include <new>

#include "effects/runtime/lck_heap.h"
#include "effects/runtime/lck_render_placeholder.h"
#include "effects/runtime/object/lck_object.h"

namespace {

constexpr uint32_t kHeapSetting = 32;
int32_t g_initialized = 0;

}  // namespace

void LckRuntimeInit(void* memory, uint32_t size) {
    if (g_initialized != 0) return;
    LckHeap* heap = new (std::nothrow) LckHeap;
    if (heap == nullptr) return;
    if (heap->Init(memory, size, kHeapSetting) != 1) {
        delete heap;
        return;
    }
    LckRuntimeHeapSet(heap);
    LckHeapReset();
    LckHeapSetCurrent(heap);
    g_initialized = 1;
}

void LckRuntimeShutdown() {
    if (g_initialized == 0) return;
    LckHeapSetCurrent(LckRuntimeHeapGet());
    LckRendererRegistryRelease();
    LckHeapReset();
    delete LckRuntimeHeapGet();
    LckRuntimeHeapSet(nullptr);
    g_initialized = 0;
}

int32_t LckRuntimeIsInitialized() { return g_initialized; }
