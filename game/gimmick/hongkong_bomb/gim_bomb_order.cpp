// The time bomb's disarming order.
#include "game/gimmick/hongkong_bomb/gim_bomb_order.h"

#include "graphics/lib/math/qv_random.h"

namespace {

// One unused part of the set, removed from *unused.
uint32_t BombPickPart(uint32_t set, uint32_t* unused) {
    int32_t candidates[9];
    int32_t n = 0;
    for (int32_t p = 0; p < 9; ++p)
        if ((set & *unused & (1u << p)) != 0) candidates[n++] = p;
    if (n == 0) return 0u;
    // The remainder keeps the index in range even if the draw equals n. With all of set B unused,
    // n is 6 and a draw of 2.7 gives index 2: part 5, bit 0x20.
    const int32_t index = int32_t(qvRandomFloat(float(n))) % n;
    const uint32_t bit = 1u << candidates[index < 0 ? -index : index];
    *unused &= ~bit;
    return bit;
}

}  // namespace

void GimBombOrder::Build() {
    m_count = 0;
    // The shared mask keeps a part from being drawn twice. The picks use up all six parts of B but
    // two of A's three, so one A part is in no step.
    uint32_t unused = kSetA | kSetB;
    Append(BombPickPart(kSetB, &unused));
    // Picked in its own statement because C++ leaves the operand order of | open, and both picks
    // change unused.
    const uint32_t pair = BombPickPart(kSetB, &unused);
    Append(pair | BombPickPart(kSetB, &unused));
    Append(BombPickPart(kSetA, &unused));
    Append(BombPickPart(kSetB, &unused));
    const uint32_t last = BombPickPart(kSetB, &unused);
    Append(last | BombPickPart(kSetB, &unused));
    Append(BombPickPart(kSetA, &unused));
}

void GimBombOrder::PopFront() {
    if (m_count == 0) return;
    for (int32_t i = 1; i < m_count; ++i) m_items[i - 1] = m_items[i];
    --m_count;
}

bool GimBombOrder::Append(uint32_t bits) {
    if (m_count >= kCapacity) return false;
    m_items[m_count++] = bits;
    return true;
}
