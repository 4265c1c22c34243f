/*
 * Starts and stops the runtime's globals: a heap over the caller's block, and the default named
 * table, key list and view. The runtime heap is made current before the defaults are created and
 * again before they are deleted, since the key list takes and frees its nodes through the current
 * heap.
 */
#include "effects/runtime/startup/lck_runtime.h"

#include <new>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/object/lck_object.h"
#include "effects/base/table/lck_default_tables.h"
#include "effects/base/table/lck_named_table.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/table/lck_key_list.h"

namespace {

constexpr uint32_t kRuntimeHeapSetting = 32;
constexpr int32_t kDefaultViewLights = 3;

int32_t g_lckInitialized = 0;
LckView* g_lckDefaultView = nullptr;

}  // namespace

void LckRuntimeInit(void* memory, uint32_t size) {
    if (g_lckInitialized != 0) return;
    LckHeap* heap = new (std::nothrow) LckHeap;
    if (heap == nullptr) return;
    // On refusal nothing has been published yet, so a later call can try again.
    if (heap->Init(memory, size, kRuntimeHeapSetting) != 1) {
        delete heap;
        return;
    }
    LckRuntimeHeapSet(heap);
    LckHeapReset();
    LckHeapSetCurrent(heap);
    // A default that is already set is kept, though shutdown deletes whichever one is set by then.
    if (LckDefaultNamedTable() == nullptr) LckSetDefaultNamedTable(new LckNamedTable);
    if (LckDefaultKeyList() == nullptr) LckSetDefaultKeyList(new LckKeyList);
    if (g_lckDefaultView == nullptr) {
        g_lckDefaultView = new LckView(-1, kDefaultViewLights);
        LckSetCurrentView(g_lckDefaultView);
    }
    g_lckInitialized = 1;
}

void LckRuntimeShutdown() {
    if (g_lckInitialized == 0) return;
    // Another heap may have become current since start-up.
    LckHeapSetCurrent(LckRuntimeHeapGet());
    delete g_lckDefaultView;
    g_lckDefaultView = nullptr;
    // Views still alive go with the heap: none stays current.
    LckSetCurrentView(nullptr);
    delete LckDefaultNamedTable();
    LckSetDefaultNamedTable(nullptr);
    delete LckDefaultKeyList();
    LckSetDefaultKeyList(nullptr);
    LckHeapReset();
    // The heap goes last, because the deletes above still need it.
    delete LckRuntimeHeapGet();
    LckRuntimeHeapSet(nullptr);
    // Clearing the flag lets start-up run again, on another block if wanted.
    g_lckInitialized = 0;
}

int32_t LckRuntimeIsInitialized() { return g_lckInitialized; }

LckView* LckDefaultView() { return g_lckDefaultView; }
