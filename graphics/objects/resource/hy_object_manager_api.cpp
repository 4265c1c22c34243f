// The object manager's free functions over the one global manager.
#include <new>

#include "framework/memory/heap.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/resource/hy_resource.h"
#include "graphics/objects/system/hy_error.h"

namespace {

// Null means there is no manager. Create refuses to replace a non-null pointer, and HyResource's
// constructor picks up its manager here through HyObjectManager_Get.
HyObjectManager* g_manager = nullptr;

// Counts by walking the links, so the cost grows with the list; a null head gives 0.
uint32_t CountList(const HyResource* r) {
    uint32_t n = 0;
    for (; r != nullptr; r = r->GetNext()) n++;
    return n;
}

}  // namespace

HyObjectManager* HyObjectManager_Get() { return g_manager; }

int HyObjectManager_Reset() {
    // Resources built earlier keep their own pointer to the old manager, so their Release still
    // reaches it, while a later Create can succeed.
    g_manager = nullptr;
    return 1;
}

int HyObjectManager_Create(PlHeap* heap) {
    if (g_manager != nullptr) {
        HyErrorHook(3, HY_ERR_OBJECT_MANAGER_EXISTS);
        return 0;
    }
    // The nothrow form turns a failed allocation into null, so the pointer stays null and the
    // error path below can run.
    g_manager = new (std::nothrow) HyObjectManager(heap);
    if (g_manager == nullptr) {
        HyErrorHook(4, HY_ERR_OBJECT_MANAGER_INIT_FAILED);
        return 0;
    }
    return 1;
}

int HyObjectManager_Destroy() {
    if (g_manager == nullptr) {
        HyErrorHook(3, HY_ERR_NO_OBJECT_MANAGER);
        return 0;
    }
    // Resources deleted by the manager's destructor still find it here.
    delete g_manager;
    g_manager = nullptr;
    return 1;
}

int HyObjectManager_CheckAbsent() {
    if (g_manager == nullptr) return 1;
    HyErrorHook(3, HY_ERR_OBJECT_MANAGER_REMAINING);
    return 0;
}

int HyObjectManager_Frame() {
    if (g_manager == nullptr) return 0;
    // Releases come first, so the compaction does not move records of resources that this frame
    // end deletes.
    g_manager->ProcessReleases();
    if (g_manager->GetCompactionRequest() != 0) {
        // Cleared before compacting, so a request made while Compact runs is kept for the next
        // frame. Several requests within one frame lead to one compaction.
        g_manager->SetCompactionRequest(0);
        g_manager->Compact();
    }
    return 1;
}

void HyObjectManager_RequestCompaction() {
    if (g_manager != nullptr) g_manager->SetCompactionRequest(1);
}

uint32_t HyObjectManager_CountLive() {
    return g_manager != nullptr ? CountList(g_manager->GetLiveHead()) : 0;
}

uint32_t HyObjectManager_CountPending() {
    return g_manager != nullptr ? CountList(g_manager->GetReleaseHead()) : 0;
}

PlHeap* HyObjectManager_GetHeap() { return g_manager != nullptr ? g_manager->GetHeap() : nullptr; }

int HyObjectManager_GetHeapInfo(PlHeapInfo* info) {
    if (g_manager == nullptr || info == nullptr) return 0;
    if (g_manager->GetHeap() != nullptr) {
        g_manager->GetHeap()->GetInfo(info, 0);
    } else {
        *info = PlHeapInfo{};
    }
    return 1;
}

void* HyObjectManager_Alloc(uint32_t size) {
    return g_manager != nullptr ? g_manager->Alloc(size) : nullptr;
}

void HyObjectManager_Free(void* block) {
    if (g_manager == nullptr) {
        HyErrorHook(3, HY_ERR_NO_OBJECT_MANAGER);
        return;
    }
    g_manager->Free(block);
}
