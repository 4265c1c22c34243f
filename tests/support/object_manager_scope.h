// An object manager with a heap of its own for the life of a test, so that
// resources can be made without the graphics system.
#pragma once

#include <cstdlib>

#include "framework/memory/heap.h"
#include "graphics/objects/resource/hy_object_manager.h"

class ObjectManagerScope {
public:
    // `area`: the heap's bytes (a multiple of 64).
    explicit ObjectManagerScope(size_t area = kArea)
        : m_area(std::aligned_alloc(64, area)), m_heap(new PlHeap(m_area, area, 16)) {
        HyObjectManager_Reset();
        m_ok = HyObjectManager_Create(m_heap) == 1;
    }
    ~ObjectManagerScope() {
        if (HyObjectManager_Get() != nullptr) HyObjectManager_Destroy();
        delete m_heap;
        std::free(m_area);
    }
    ObjectManagerScope(const ObjectManagerScope&) = delete;
    ObjectManagerScope& operator=(const ObjectManagerScope&) = delete;
    bool Ok() const { return m_ok; }

private:
    static constexpr size_t kArea = 256 * 1024;
    void* m_area;
    PlHeap* m_heap;
    bool m_ok = false;
};
