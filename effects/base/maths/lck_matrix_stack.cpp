/*
 * Keeps a fixed array of matrices on the runtime heap, with m_top pointing at m_base[m_depth]. If
 * the array cannot be had, m_top stays null and Push and Pop answer null.
 */
#include "effects/base/maths/lck_matrix_stack.h"

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"

LckMatrixStack::LckMatrixStack(int32_t capacity) {
    m_tag = PlMakeTag("SPMS");
    // The size is checked in 64 bits, so a large capacity is refused rather than wrapped into a
    // small request.
    if (capacity > 0 && uint64_t(capacity) * sizeof(LckMatrix) <= UINT32_MAX) {
        m_base = static_cast<LckMatrix*>(LckHeapAlloc(uint32_t(capacity * sizeof(LckMatrix)), 0));
    }
    if (m_base == nullptr) {
        m_flags |= LCK_OBJECT_FAILED;
        return;
    }
    m_capacity = capacity;
    LckMtxIdentity(m_base);
    m_top = m_base;
}

LckMatrixStack::~LckMatrixStack() {
    if (m_base != nullptr) LckHeapFree(m_base, 0);
}

LckMatrix* LckMatrixStack::Push() {
    // The bottom matrix takes a slot: capacity 4 allows three pushes.
    if (m_top == nullptr || m_depth + 1 >= m_capacity) return nullptr;
    m_top[1] = m_top[0];
    ++m_depth;
    return ++m_top;
}

LckMatrix* LckMatrixStack::Pop() {
    if (m_top == nullptr || m_depth == 0) return nullptr;
    --m_depth;
    return --m_top;
}
