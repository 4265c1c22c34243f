// A fixed-capacity stack of 4x4 matrices on a heap (null: the framework
// heap). The bottom matrix is the identity; depth 0 means only it is in use.
#pragma once

#include <cstdint>

#include "framework/core/object.h"
#include "graphics/lib/math/qv_matrix.h"

class PlHeap;

class HyMatrixStack : public PlObject {
public:
    HyMatrixStack(PlHeap* heap, int32_t capacity);
    ~HyMatrixStack() override;

    bool IsReady() const { return m_block != nullptr; }
    // Copies the top into the next slot: the new top, or null when full.
    QvMatrix* Push();
    // Drops the top: 1, or 0 at depth 0.
    int Pop();
    QvMatrix* Top() const { return m_top; }
    int32_t Depth() const { return m_depth; }
    int32_t Capacity() const { return m_capacity; }

private:
    PlHeap* m_heap;
    QvMatrix* m_block = nullptr;
    QvMatrix* m_top = nullptr;
    int32_t m_capacity = 0;
    int32_t m_depth = 0;
};
