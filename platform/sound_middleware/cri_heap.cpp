/*
 * Places a small heap object at the front of the caller's area and lets a framework heap manage
 * the rest. Allocation, release and the usage count go through one shared tag, and they accept a
 * null heap. Failures are reported to a single callback shared by all heaps.
 */
#include "platform/sound_middleware/cri_heap.h"

#include "framework/memory/heap.h"

struct CriHeapObj {
    PlHeap heap;
    CriHeapObj(void* area, uint32_t size) : heap(area, size, 32) {}
};

namespace {

constexpr uint32_t kTag = 0x43524948;  // "CRIH"
CriErrCallback g_errorCallback = nullptr;
void* g_errorObject = nullptr;

}  // namespace

void criErr_SetCallbackFunction(CriErrCallback callback, void* object) {
    g_errorCallback = callback;
    g_errorObject = object;
}

void criErr_Notify(const char* message) {
    if (g_errorCallback != nullptr) g_errorCallback(g_errorObject, message);
}

CriHeap criHeap_Create(void* area, uint32_t size) {
    // Rounds the object's size up to a multiple of 64, so 100 bytes would take 128; more than 1024
    // bytes must remain after it.
    const uint32_t head = (uint32_t(sizeof(CriHeapObj)) + 63) & ~63u;
    if (area == nullptr || size <= head + 1024) {
        criErr_Notify("E_CRIHEAP: area too small");
        return nullptr;
    }
    CriHeapObj* heap = new (area) CriHeapObj(static_cast<uint8_t*>(area) + head, size - head);
    if (heap->heap.GetArea() == nullptr) {
        heap->~CriHeapObj();
        criErr_Notify("E_CRIHEAP: area refused");
        return nullptr;
    }
    return heap;
}

void criHeap_Destroy(CriHeap heap) {
    // The object was built inside the caller's area, so its destructor is called directly and the
    // object itself is not deleted.
    if (heap != nullptr) heap->~CriHeapObj();
}

void* criHeap_Alloc(CriHeap heap, uint32_t size) {
    if (heap == nullptr) return nullptr;
    void* block = heap->heap.Alloc(size, kTag);
    if (block == nullptr) criErr_Notify("E_CRIHEAP: out of memory");
    return block;
}

void criHeap_Free(CriHeap heap, void* block) {
    if (heap != nullptr && block != nullptr) heap->heap.Free(block, kTag);
}

uint32_t criHeap_GetUsedCount(CriHeap heap) {
    if (heap == nullptr) return 0;
    PlHeapInfo info{};
    heap->heap.GetInfo(&info, kTag);
    return info.usedCount;
}
