// The life word of a valve or valve pipe: node 1 of a placed one's entity
// record, or a word of its own (10) for a code-created one.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_placement.h"

class GimValveParam {
public:
    static constexpr uint32_t kBytes = 4;
    static constexpr int32_t kOwnLife = 10;

    void Take(const uint8_t* node) { m_node = node; }
    void Own() { m_node = reinterpret_cast<const uint8_t*>(&m_own); }
    bool Has() const { return m_node != nullptr; }
    int32_t Life() const { return GimRecordWord(m_node, 0); }

private:
    const uint8_t* m_node = nullptr;
    int32_t m_own = kOwnLife;
};
