/*
 * Keeps input records in a circular buffer that fills downwards, so a record's age is its distance
 * from m_head. The records lie from m_head up to, but not including, m_tail.
 */
#include "game/flow/input_command/input_history_ring.h"

#include "framework/memory/heap.h"

namespace {

constexpr uint32_t kInputRingHeapTag = 0x494E4350;  // "INCP"

void InputRingIgnoreDropped(CInputHistoryRing*, const InputFrame*) {}

uint32_t InputRingBack(uint32_t index, uint32_t capacity) { return index == 0 ? capacity - 1 : index - 1; }

}  // namespace

CInputHistoryRing::CInputHistoryRing() : m_dropHook(InputRingIgnoreDropped) {
    m_storage = static_cast<InputFrame*>(PlHeapAlloc(kCapacity * sizeof(InputFrame), kInputRingHeapTag));
}

CInputHistoryRing::~CInputHistoryRing() {
    if (m_storage != nullptr) PlHeapFree(m_storage, kInputRingHeapTag);
}

void CInputHistoryRing::Push(const InputFrame& record) {
    if (m_storage == nullptr) return;
    // One slot stays free so that m_head equal to m_tail means empty, which ends the loop in
    // Clear. The first record goes to slot 539; push 540 moves m_tail from 0 to 539 and drops that
    // record.
    if (m_count < m_capacity - 1) {
        ++m_count;
    } else {
        m_tail = InputRingBack(m_tail, m_capacity);
        m_dropHook(this, &m_storage[m_tail]);
    }
    m_head = InputRingBack(m_head, m_capacity);
    m_storage[m_head] = record;
}

void CInputHistoryRing::Clear() {
    for (uint32_t i = m_head; i != m_tail; i = (i + 1) % m_capacity) m_dropHook(this, &m_storage[i]);
    m_count = 0;
    m_head = 0;
    m_tail = 0;
}
