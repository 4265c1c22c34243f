// The time bomb's disarming order: six steps of part bits over the nine
// parts (set A: parts 0..2, set B: parts 3..8), drawn at random, kept as a
// list whose front entry is the current step.
#pragma once

#include <cstdint>

class GimBombOrder {
public:
    static constexpr int32_t kCapacity = 32;
    static constexpr int32_t kSteps = 6;
    static constexpr uint32_t kSetA = 0x007u;
    static constexpr uint32_t kSetB = 0x1F8u;

    // Empty; Build draws a fresh order.
    GimBombOrder() = default;
    // One part of B, two of B, one of A, one of B, the last two of B, one
    // of A; each pick is qvRandomFloat (n) over the n unused candidates in
    // ascending order, its integer part mod n.
    void Build();

    int32_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    // The current step's bits; 0 when the list is empty.
    uint32_t Current() const { return m_count > 0 ? m_items[0] : 0u; }
    uint32_t GetAt(int32_t i) const { return i >= 0 && i < m_count ? m_items[i] : 0u; }
    // Drops the current step; the rest moves up.
    void PopFront();
    // Appends a step; false when full.
    bool Append(uint32_t bits);

private:
    int32_t m_count = 0;
    uint32_t m_items[kCapacity] = {};
};
