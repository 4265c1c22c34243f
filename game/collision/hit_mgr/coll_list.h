// A growable array of trivially copyable records in framework-heap blocks:
// collider pointers, ray-cast candidates and hit entries. It grows by a fixed
// step (a new block, the records moved, the old block freed) and never
// shrinks; removal keeps the order. A pointer list owns nothing it lists.
#pragma once

#include <cstdint>
#include <type_traits>

#include "framework/memory/heap.h"
#include "framework/memory/mem_util.h"

template <class T>
class CCollList {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 4 == 0);

public:
    // Takes a first block of `capacity` records (none when the heap has no
    // room: the first append tries again).
    CCollList(uint32_t growStep, uint32_t capacity) : m_GrowStep(growStep) {
        m_Data = static_cast<T*>(PlHeapAlloc(capacity * uint32_t(sizeof(T)), 0));
        m_Capacity = m_Data != nullptr ? capacity : 0;
    }
    virtual ~CCollList() {
        if (m_Data != nullptr) PlHeapFree(m_Data, 0);
    }
    CCollList(const CCollList&) = delete;
    CCollList& operator=(const CCollList&) = delete;

    // 1 when stored; 0 when the heap cannot give the larger block (the old
    // block and count are kept).
    int Append(const T& record) {
        if (m_Count == m_Capacity) {
            const uint64_t capacity = uint64_t(m_Capacity) + m_GrowStep;
            const uint64_t bytes = capacity * sizeof(T);
            if (m_GrowStep == 0 || bytes > UINT32_MAX) return 0;
            T* data = static_cast<T*>(PlHeapAlloc(uint32_t(bytes), 0));
            if (data == nullptr) return 0;
            if (m_Data != nullptr) {
                PlMemMove32(data, m_Data, size_t(m_Count) * sizeof(T));
                PlHeapFree(m_Data, 0);
            }
            m_Data = data;
            m_Capacity = uint32_t(capacity);
        }
        m_Data[m_Count++] = record;
        return 1;
    }
    // Moves the tail down by one record.
    void Remove(uint32_t index) {
        if (index >= m_Count) return;
        if (index + 1 < m_Count) {
            PlMemMove32(&m_Data[index], &m_Data[index + 1],
                        size_t(m_Count - index - 1) * sizeof(T));
        }
        --m_Count;
    }
    // Count 0, the block kept.
    void Clear() { m_Count = 0; }
    uint32_t Count() const { return m_Count; }
    uint32_t Capacity() const { return m_Capacity; }
    T& operator[](uint32_t index) { return m_Data[index]; }
    const T& operator[](uint32_t index) const { return m_Data[index]; }
    T* Data() { return m_Data; }

private:
    uint32_t m_GrowStep;
    uint32_t m_Capacity = 0;
    uint32_t m_Count = 0;
    T* m_Data = nullptr;
};
