// The middleware's heap: a framework heap laid over a caller's static area;
// the renderer, sound objects, players and cue sheets live in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

class PlHeap;

struct CriHeapObj;
using CriHeap = CriHeapObj*;

// Null when the area is too small for the heap's own records.
CriHeap criHeap_Create(void* area, uint32_t size);
void criHeap_Destroy(CriHeap heap);
// Null (reported through the error callback) when the heap is exhausted.
void* criHeap_Alloc(CriHeap heap, uint32_t size);
void criHeap_Free(CriHeap heap, void* block);
// Blocks in use.
uint32_t criHeap_GetUsedCount(CriHeap heap);

// Cue-side error callback: the installed function receives each error text.
// Null installs none (errors are dropped).
using CriErrCallback = void (*)(void* object, const char* message);
void criErr_SetCallbackFunction(CriErrCallback callback, void* object);
void criErr_Notify(const char* message);

// Constructs a T in heap memory; null when the heap is exhausted.
template <typename T, typename... Args>
T* CriHeapNew(CriHeap heap, Args&&... args) {
    void* memory = criHeap_Alloc(heap, uint32_t(sizeof(T)));
    return memory != nullptr ? new (memory) T(static_cast<Args&&>(args)...) : nullptr;
}
template <typename T>
void CriHeapDelete(CriHeap heap, T* object) {
    if (object == nullptr) return;
    object->~T();
    criHeap_Free(heap, object);
}
