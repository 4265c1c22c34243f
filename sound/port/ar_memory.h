// Objects of the audio-port layer live in framework heap memory, so that a
// failed allocation is a null result and the heap accounts for every block.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "framework/memory/heap.h"

template <typename T, typename... Args>
T* ArNew(Args&&... args) {
    void* block = PlHeapAlloc(uint32_t(sizeof(T)), 0);
    if (block == nullptr) return nullptr;
    return new (block) T(std::forward<Args>(args)...);
}

template <typename T>
void ArDelete(T* object) {
    if (object == nullptr) return;
    object->~T();
    PlHeapFree(object, 0);
}
