// Stands in for the effect runtime's start-up and shutdown until they are built.
#include "effects/runtime/lck_runtime_placeholder.h"

#include <new>

#include "effects/runtime/lck_heap.h"
#include "effects/runtime/lck_render_placeholder.h"
#include "effects/runtime/object/lck_object.h"
#include "effects/runtime/table/lck_default_tables.h"
#include "effects/runtime/table/lck_key_list.h"
#include "effects/runtime/table/lck_named_table.h"

namespace {

constexpr uint32_t kHeapSetting = 32;
int32_t g_initialized = 0;

}  // namespace

void LckRuntimeInit(void* memory, uint32_t size) {
    if (g_initialized != 0) return;
    LckHeap* heap = new (std::nothrow) LckHeap;
    if (heap == nullptr) return;
    // A refused block leaves g_initialized at 0, so a later call can try again.
    if (heap->Init(memory, size, kHeapSetting) != 1) {
        delete heap;
        return;
    }
    LckRuntimeHeapSet(heap);
    LckHeapReset();
    LckHeapSetCurrent(heap);
    // A table or key list that is already set is kept, yet LckRuntimeShutdown deletes it like one
    // made here.
    if (LckDefaultNamedTable() == nullptr) LckSetDefaultNamedTable(new LckNamedTable);
    if (LckDefaultKeyList() == nullptr) LckSetDefaultKeyList(new LckKeyList);
    g_initialized = 1;
}

void LckRuntimeShutdown() {
    if (g_initialized == 0) return;
    LckHeapSetCurrent(LckRuntimeHeapGet());
    LckRendererRegistryRelease();
    // Both objects go while the runtime heap still exists. Their pointers are cleared because
    // LckRuntimeInit makes new ones only when it finds null.
    delete LckDefaultNamedTable();
    LckSetDefaultNamedTable(nullptr);
    delete LckDefaultKeyList();
    LckSetDefaultKeyList(nullptr);
    // The current heap is forgotten before the heap object itself is deleted, so it is not left
    // pointing at a dead heap.
    LckHeapReset();
    delete LckRuntimeHeapGet();
    LckRuntimeHeapSet(nullptr);
    g_initialized = 0;
}

int32_t LckRuntimeIsInitialized() { return g_initialized; }
