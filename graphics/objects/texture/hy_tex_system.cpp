// The texture system: units, heap, pending queue and the deferred service.
#include "graphics/objects/texture/hy_tex_system.h"

#include <new>

#include "framework/memory/heap.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/texture/hy_tex_errors.h"
#include "graphics/objects/texture/hy_tex_image.h"
#include "graphics/objects/texture/hy_tex_unit.h"

namespace {

// Holds the one texture system and serves its deferred uploads. Units sit in a list of all units
// and, when an upload is deferred, also in a pending queue and later a done list, which share the
// links m_older and m_newer. HyTexSysService lets the current unit upload; the unit then calls
// Finish, which moves it to the done list and current to the next newer unit. HyTexSysCreate has
// to run first, since without a system the calls report an error or answer with a neutral value.
HyTexSystem* g_texSystem = nullptr;

// True with a system; else error 24.
bool NeedSystem() {
    if (g_texSystem != nullptr) return true;
    HyErrorHook(3, HY_ERR_NO_TEXTURE_SYSTEM);
    return false;
}

}  // namespace

HyTexSystem::HyTexSystem(PlHeap* heapIn) : heap(heapIn) { m_tag = PlMakeTag("HTXS"); }

HyTexSystem::~HyTexSystem() {
    if (units != nullptr) HyErrorHook(2, HY_ERR_TEXTURE_UNITS_REMAIN);
    // Units still alive no longer reach the system.
    while (units != nullptr) {
        HyTexUnit* unit = units;
        unit->FreePending();
        Dequeue(unit);
        HyTexUnitListRemove(&units, unit);
        // The unit's destructor tests this pointer, so a unit that outlives the system leaves the
        // lists alone.
        unit->m_system = nullptr;
    }
}

void HyTexSystem::Enqueue(HyTexUnit* unit) {
    unit->m_older = pendingHead;
    unit->m_newer = nullptr;
    if (pendingHead != nullptr) pendingHead->m_newer = unit;
    pendingHead = unit;
    unit->m_queue = HyTexUnit::kPendingQueue;
    // Only the first waiting unit becomes current. Queue A, then B: pendingHead is B while current
    // stays A, so A is uploaded first.
    if (current == nullptr) current = unit;
}

void HyTexSystem::Dequeue(HyTexUnit* unit) {
    // Lets callers pass a unit that is in neither list.
    if (unit->m_queue == HyTexUnit::kNoQueue) return;
    if (unit->m_older != nullptr) unit->m_older->m_newer = unit->m_newer;
    if (unit->m_newer != nullptr) unit->m_newer->m_older = unit->m_older;
    // Both lists use the same links, so m_queue decides whose head pointers need mending.
    if (unit->m_queue == HyTexUnit::kPendingQueue) {
        // Must come before the links are cleared below. Moving to the newer unit gives
        // oldest-first uploads.
        if (current == unit) current = unit->m_newer;
        if (pendingHead == unit) pendingHead = unit->m_older;
    } else if (done == unit) {
        done = unit->m_older;
    }
    unit->m_newer = unit->m_older = nullptr;
    unit->m_queue = HyTexUnit::kNoQueue;
}

void HyTexSystem::Finish(HyTexUnit* unit) {
    // A unit uploaded out of turn, as ReplaceImage can cause, just leaves the queue and current
    // keeps its place.
    if (unit != current) {
        Dequeue(unit);
        return;
    }
    // Comes before the linking below, because it advances current and clears the links that are
    // about to be set.
    Dequeue(unit);
    unit->m_older = done;
    if (done != nullptr) done->m_newer = unit;
    done = unit;
    unit->m_queue = HyTexUnit::kDoneList;
}

void HyTexSystem::AddUnit(HyTexUnit* unit) {
    HyTexUnitListPushFront(&units, unit);
    ++unitCount;
}

void HyTexSystem::RemoveUnit(HyTexUnit* unit) {
    HyTexUnitListRemove(&units, unit);
    --unitCount;
}

int HyTexSysCreate(PlHeap* heap, int32_t) {
    if (g_texSystem != nullptr) {
        HyErrorHook(3, HY_ERR_TEXTURE_SYSTEM_EXISTS);
        HyTexCreatePlaceholder();
        return 0;
    }
    void* block =
        heap != nullptr ? heap->Alloc(sizeof(HyTexSystem), 0) : PlHeapAlloc(sizeof(HyTexSystem), 0);
    if (block == nullptr) {
        HyErrorHook(4, HY_ERR_TEXTURE_SYSTEM_INIT);
        return 0;
    }
    // Built in place in a heap block, which is why HyTexSysDestroy calls the destructor by hand
    // and frees the block itself.
    g_texSystem = new (block) HyTexSystem(heap);
    HyTexCreatePlaceholder();
    return 1;
}

int HyTexSysDestroy() {
    if (!NeedSystem()) return 0;
    HyTexSystem* system = g_texSystem;
    g_texSystem = nullptr;
    // Copied first, as the member must not be read once the destructor has run.
    PlHeap* heap = system->heap;
    system->~HyTexSystem();
    if (heap != nullptr) {
        heap->Free(system, 0);
    } else {
        PlHeapFree(system, 0);
    }
    HyTexDeletePlaceholder();
    return 1;
}

int HyTexSysService() {
    if (g_texSystem == nullptr) return 0;
    if (g_texSystem->current != nullptr) g_texSystem->current->Service();
    return 1;
}

HyTexSystem* HyTexSysGet() { return g_texSystem; }

void HyTexSysSetDeferred(intptr_t value) {
    if (NeedSystem()) g_texSystem->deferred = value;
}

intptr_t HyTexSysGetDeferred() { return g_texSystem != nullptr ? g_texSystem->deferred : 0; }

void HyTexSysSetMode(uint32_t word) {
    if (NeedSystem()) g_texSystem->mode = word;
}

uint32_t HyTexSysGetMode() { return g_texSystem != nullptr ? g_texSystem->mode : 0; }

bool HyTexSysIsBusy() {
    return g_texSystem != nullptr && g_texSystem->current != nullptr && g_texSystem->deferred != 0;
}

// Ends because each service takes the current unit off the queue through Finish. With the deferred
// switch off it returns at once and leaves waiting units queued.
int HyTexSysFlush() {
    while (HyTexSysIsBusy()) HyTexSysService();
    return 1;
}

PlHeap* HyTexSysGetHeap() { return g_texSystem != nullptr ? g_texSystem->heap : nullptr; }

void* HyTexSysAlloc(uint32_t size) {
    PlHeap* heap = HyTexSysGetHeap();
    return heap != nullptr ? heap->Alloc(size, 0) : PlHeapAlloc(size, 0);
}

void HyTexSysFree(void* block) {
    if (block == nullptr) return;
    PlHeap* heap = HyTexSysGetHeap();
    if (heap != nullptr) {
        heap->Free(block, 0);
    } else {
        PlHeapFree(block, 0);
    }
}

int HyTexSysHeapInfo(PlHeapInfo* out) {
    if (!NeedSystem()) return 0;
    if (g_texSystem->heap == nullptr) {
        HyErrorHook(3, HY_ERR_TEXTURE_SYSTEM_NO_HEAP);
        return 0;
    }
    g_texSystem->heap->GetInfo(out, 0);
    return 1;
}

int32_t HyTexSysGetUnitCount() { return g_texSystem != nullptr ? g_texSystem->unitCount : 0; }

// New units go in at the front, so adding one shifts the number of every older unit by one.
HyTexUnit* HyTexSysGetUnit(int32_t n) {
    if (g_texSystem == nullptr || n < 0) return nullptr;
    HyTexUnit* unit = g_texSystem->units;
    while (unit != nullptr && n-- > 0) unit = unit->GetNextUnit();
    return unit;
}
