/*
 * Builds one parameter block as a growing byte vector and records its pointer words as pairs of
 * block offsets. Those words stay as put here; the links travel with the bytes into the module
 * description, so offsets need no correction while the block grows.
 */
#include "tools/formats/effect_block_writer.h"

#include <cstring>

uint32_t EffectBlockWriter::Put(const void* bytes, size_t n) {
    const uint32_t at = uint32_t(m_bytes.size());
    m_bytes.resize(at + (n + 3) / 4 * 4, 0);
    if (bytes != nullptr && n > 0) std::memcpy(m_bytes.data() + at, bytes, n);
    return at;
}

uint32_t EffectBlockWriter::KeyListOf(uint32_t field, const std::vector<uint32_t>& records) {
    const uint32_t count = uint32_t(records.size());
    const uint32_t head = Put(&count, 4);
    Put(nullptr, 4);
    Link(field, head);
    // An empty list keeps its 8-byte head, with count 0 and a pointer word that stays 0 and
    // unlinked.
    if (records.empty()) return head;
    const uint32_t array = Put(nullptr, 4 * records.size());
    Link(head + 4, array);
    for (size_t i = 0; i < records.size(); ++i) {
        const uint32_t entry = Put(nullptr, 8);
        Link(array + uint32_t(4 * i), entry);
        Link(entry + 4, records[i]);
    }
    return head;
}

EffectModuleDesc EffectBlockWriter::Module(uint32_t typeId, float windowStart, float windowEnd, uint32_t flags,
                                           uint32_t eventKey) const {
    EffectModuleDesc m;
    m.record.flags = flags;
    m.record.typeId = typeId;
    m.record.eventKey = eventKey;
    m.record.windowStart = windowStart;
    m.record.windowEnd = windowEnd;
    m.data = m_bytes;
    m.dataLinks = m_links;
    return m;
}
