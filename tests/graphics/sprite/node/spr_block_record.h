// A resource chunk holding one record whose data is a given block, with the
// scope in which the runtime's loaders may read it.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "effects/runtime/data/lck_effect_records.h"
#include "effects/runtime/resource/lck_resource_data.h"

// Lays out a 16-byte header, a 16-byte record and the block in a vector of words, so the bytes are
// aligned for the 32-bit fields read from them. The loaders' scope opens once the bytes are
// complete and stays open as long as the object lives.
class SprBlockRecord {
public:
    // The size is rounded up to whole words with one spare: a block of 5 bytes gives (32 + 5 + 3)
    // / 4 + 1 = 11 words.
    explicit SprBlockRecord(const std::vector<uint8_t>& block)
        : m_words((32 + block.size() + 3) / 4 + 1) {
        uint8_t* b = Bytes();
        // The payload counts the record and the block but not the header.
        const uint32_t header = 16, payload = uint32_t(16 + block.size());
        std::memcpy(b, "LBRS", 4);
        std::memcpy(b + 4, &payload, 4);
        std::memcpy(b + 8, &header, 4);
        LckResourceRecord r = {};
        std::memcpy(r.tag, "DBLK", 4);
        // Counted from the record at byte 16, which puts the data at byte 32.
        r.dataOffset = 16;
        std::memcpy(b + 16, &r, sizeof r);
        // An empty vector may return a null data pointer, which memcpy must not be given.
        if (!block.empty()) std::memcpy(b + 32, block.data(), block.size());
        m_scope = std::make_unique<LckResourceChunkScope>(b);
    }
    const LckResourceRecord* Record() const {
        return reinterpret_cast<const LckResourceRecord*>(
            reinterpret_cast<const uint8_t*>(m_words.data()) + 16);
    }

private:
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(m_words.data()); }
    std::vector<uint32_t> m_words;
    // Declared after m_words so that it is destroyed first, while the bytes still exist.
    std::unique_ptr<LckResourceChunkScope> m_scope;
};
