/*
 * Takes one block of matrices at construction and moves a top pointer through it. A capacity below
 * 1 or a failed allocation leaves no block, and Push and Pop then refuse.
 */
#include "graphics/objects/draw_context/hy_matrix_stack.h"

#include "framework/memory/heap.h"

namespace {

constexpr uint32_t kCallerTag = 0x484D5354;  // "HMST"

}  // namespace

HyMatrixStack::HyMatrixStack(PlHeap* heap, int32_t capacity) : m_heap(heap) {
    if (capacity < 1) return;
    const uint32_t bytes = uint32_t(capacity) * uint32_t(sizeof(QvMatrix));
    void* block = heap != nullptr ? heap->Alloc(bytes, kCallerTag) : PlHeapAlloc(bytes, kCallerTag);
    if (block == nullptr) return;
    m_block = static_cast<QvMatrix*>(block);
    m_capacity = capacity;
    m_top = m_block;
    qvMtxIdentity(m_top);
}

HyMatrixStack::~HyMatrixStack() {
    if (m_block != nullptr) {
        // Same null test as in the constructor, so the block returns to the heap it came from.
        if (m_heap != nullptr) {
            m_heap->Free(m_block, kCallerTag);
        } else {
            PlHeapFree(m_block, kCallerTag);
        }
    }
    m_block = m_top = nullptr;
}

QvMatrix* HyMatrixStack::Push() {
    // The bottom matrix uses a slot too: capacity 4 allows three pushes.
    if (m_block == nullptr || m_depth + 1 >= m_capacity) return nullptr;
    m_top[1] = m_top[0];
    ++m_top;
    ++m_depth;
    return m_top;
}

int HyMatrixStack::Pop() {
    if (m_block == nullptr || m_depth == 0) return 0;
    --m_top;
    --m_depth;
    return 1;
}
