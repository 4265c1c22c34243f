/*
 * Serialises a package into one growing byte vector: a header, then each slot record followed by
 * its entries and its optional table. Build grows the vector before it fills a record, as the put
 * helpers only overwrite bytes that already exist. Positions are kept as indexes, which stay valid
 * when a resize moves the storage.
 */
#include "tools/formats/se_package_writer.h"

#include <algorithm>
#include <cstring>

namespace {

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}
void PackagePut32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    Put16(out, at, v);
    Put16(out, at + 2, v >> 16);
}

}  // namespace

std::vector<uint8_t> SePackageWriter::Build() const {
    std::vector<uint8_t> out(40, 0);
    std::memcpy(out.data(), "ASPK", 4);
    // At most 15 bytes are copied, so byte 35 stays zero and ends the name.
    std::memcpy(out.data() + 20, m_name.data(), std::min<size_t>(m_name.size(), 15));
    PackagePut32(out, 8, 40);
    PackagePut32(out, 36, uint32_t(m_slots.size()));
    for (const SePackageSlotSpec& s : m_slots) {
        const size_t at = out.size();
        const size_t n = s.entries.size();
        out.resize(at + 16 + 16 * n + (s.hasExtra ? 4 + 4 * s.extra.size() : 0), 0);
        Put16(out, at, s.id);
        PackagePut32(out, at + 4, s.bankKey);
        PackagePut32(out, at + 8, s.word);
        // The entry count replaces the upper half of the word just written, so it must come
        // second; only the word's low 16 bits remain.
        Put16(out, at + 10, uint32_t(n));
        // Counted from the slot's start: 48 with two entries, 0 without a table.
        PackagePut32(out, at + 12, s.hasExtra ? uint32_t(16 + 16 * n) : 0);
        for (size_t k = 0; k < n; ++k) {
            const size_t e = at + 16 + 16 * k;
            Put16(out, e, s.entries[k].key);
            PackagePut32(out, e + 4, s.entries[k].word);
            PackagePut32(out, e + 8, s.entries[k].word8);
            PackagePut32(out, e + 12, s.entries[k].word12);
        }
        if (s.hasExtra) {
            const size_t x = at + 16 + 16 * n;
            PackagePut32(out, x, uint32_t(s.extra.size()));
            for (size_t k = 0; k < s.extra.size(); ++k) PackagePut32(out, x + 4 + 4 * k, s.extra[k]);
        }
    }
    PackagePut32(out, 4, uint32_t(out.size() - 40));
    return out;
}
