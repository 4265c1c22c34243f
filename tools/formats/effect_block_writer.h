// Writes module records with their parameter blocks for the effect data
// writer: the block's fields appended in order, pointer words inside it
// linked for the fix-up, and key lists (count, pointer to `count` pointers
// to 8-byte entries {0, pointer to the key record}) appended behind the
// block. A family's blocks are plain structs of 32-bit fields laid out as
// in the data; families with more to write add a file of their own over
// this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/formats/effect_data_writer.h"

class EffectBlockWriter {
public:
    // Appends the bytes, padded to 4; their offset in the block.
    uint32_t Put(const void* bytes, size_t n);
    template <class T>
    uint32_t Put(const T& value) {
        return Put(&value, sizeof value);
    }
    // The word at `field` refers to offset `target` of the block.
    void Link(uint32_t field, uint32_t target) { m_links.push_back({field, target}); }
    // Appends a key list of the records; the word at `field` refers to it.
    template <class R>
    uint32_t KeyList(uint32_t field, const std::vector<R>& records) {
        std::vector<uint32_t> at;
        for (const R& r : records) at.push_back(Put(r));
        return KeyListOf(field, at);
    }
    // The same over records already put at the offsets `records`.
    uint32_t KeyListOf(uint32_t field, const std::vector<uint32_t>& records);

    // A module record of the type, window and flags over the block.
    EffectModuleDesc Module(uint32_t typeId, float windowStart = 0.0f, float windowEnd = -1.0f,
                            uint32_t flags = 0, uint32_t eventKey = 0) const;

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    std::vector<EffectBlockLink> m_links;
};

// A module of the type over one block struct (no pointers inside).
template <class Block>
EffectModuleDesc EffectBlockModule(uint32_t typeId, const Block& block, float windowStart = 0.0f,
                                   float windowEnd = -1.0f, uint32_t flags = 0) {
    EffectBlockWriter w;
    w.Put(block);
    return w.Module(typeId, windowStart, windowEnd, flags);
}

// A module whose block struct starts with the pointer to its key list.
template <class Block, class Key>
EffectModuleDesc EffectKeyedModule(uint32_t typeId, const Block& block, const std::vector<Key>& keys,
                                   float windowStart = 0.0f, float windowEnd = -1.0f, uint32_t flags = 0,
                                   uint32_t eventKey = 0) {
    EffectBlockWriter w;
    w.Put(block);
    w.KeyList(0, keys);
    return w.Module(typeId, windowStart, windowEnd, flags, eventKey);
}
