// The bytes that decide what a frame draws (its packets, their records and
// vertices, the view and the screen), gathered so that the next frame can be
// compared with it exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class HyFrameRecord {
public:
    void Clear() { m_bytes.clear(); }
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
    }
    template <typename T>
    void AddValue(const T& value) {
        Add(&value, sizeof value);
    }
    bool SameAs(const HyFrameRecord& other) const { return m_bytes == other.m_bytes; }
    size_t Size() const { return m_bytes.size(); }
    void Swap(HyFrameRecord& other) { m_bytes.swap(other.m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};
