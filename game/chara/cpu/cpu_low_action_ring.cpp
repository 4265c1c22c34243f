// The low-action ring.
#include <new>

#include "framework/core/debug.h"
#include "game/chara/cpu/cpu_low_action.h"

CpuLowActionRing::CpuLowActionRing() : m_slots(new (std::nothrow) CpuLowAction[kSlots]()) {}

CpuLowActionRing::~CpuLowActionRing() { delete[] m_slots; }

// One slot stays empty, so equal indices can only mean an empty ring. With m_read at 0, m_write
// stops at 999, and at m_read 5 it stops at 4.
bool CpuLowActionRing::Push(const CpuLowAction& action) {
    const bool full = m_write == m_read - 1 || (m_read == 0 && m_write == kSlots - 1);
    if (m_slots == nullptr || full) {
        PlDebugPrintf("PUT QUEUE ERROR");
        return false;
    }
    m_slots[m_write] = action;
    m_write = (m_write + 1) % kSlots;
    ++m_count;
    return true;
}

// Leaves *out untouched when it returns false.
bool CpuLowActionRing::Take(CpuLowAction* out) {
    if (m_slots == nullptr || m_read == m_write) return false;
    *out = m_slots[m_read];
    m_read = (m_read + 1) % kSlots;
    --m_count;
    return true;
}

void CpuLowActionRing::Clear() { m_read = m_write = m_count = 0; }
