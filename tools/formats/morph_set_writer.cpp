// Morph target sets in file form and relocated.
#include <set>

#include "framework/core/address_word.h"
#include "tools/formats/motion_writer.h"

namespace {

// Rounds up to a multiple of 4: 5 gives 8, while 0 and 8 stay as they are. MorphSetRelocateImage
// refuses an offset that is not divisible by 4, so data of an odd length must not shift what is
// appended after it.
size_t Padded(size_t bytes) { return (bytes + 3) & ~size_t(3); }

// Writes exactly sizeof(T) bytes, so the casts at the calls fix the width of each field. The bytes
// must already exist, which is why BuildImage resizes before it puts.
template <class T>
void MorphPut(std::vector<uint8_t>& image, size_t at, const T& value) {
    std::memcpy(&image[at], &value, sizeof value);
}

}  // namespace

// Grows the image by appending and patches the offset of each new piece into a word reserved
// earlier. Positions are kept as indexes because a resize may move the bytes. With one target and
// two buffers the references start at 8, the table at 16 and the first record at 32.
std::vector<uint8_t> MorphSetBuilder::BuildImage() const {
    std::vector<uint8_t> image(8 + m_targets.size() * 8, 0);
    MorphPut(image, 0, int32_t(m_targets.size()));
    MorphPut(image, 4, uint32_t(m_targets.empty() ? 0 : 8));
    for (size_t j = 0; j < m_targets.size(); ++j) {
        const size_t table = image.size();
        MorphPut(image, 8 + j * 8 + 4, uint32_t(table));
        // The zero fill matters: a buffer without a description keeps flags 0, and the relocation
        // skips its entry.
        image.resize(table + size_t(m_buffers) * 8, 0);
        for (const MorphBufferDesc& b : m_targets[j].buffers) {
            // An empty vector signals failure; a finished image has at least its 8 header bytes,
            // so Build can tell the two apart.
            if (b.buffer < 0 || b.buffer >= m_buffers) return {};
            const size_t record = image.size();
            image.resize(record + 16 + b.attribs.size() * 20, 0);
            uint32_t kinds = b.kinds;
            // Tests b.kinds rather than the growing value, so kinds given by the caller stay
            // untouched, and with 0 the attribute kinds 1 and 4 add up to 5.
            for (const MorphAttribDesc& a : b.attribs) kinds |= b.kinds == 0 ? a.kind : 0;
            MorphPut(image, table + size_t(b.buffer) * 8, uint32_t(QV_MORPH_ENTRY_DATA));
            MorphPut(image, table + size_t(b.buffer) * 8 + 4, uint32_t(record));
            MorphPut(image, record, kinds);
            MorphPut(image, record + 8, int32_t(b.attribs.size()));
            MorphPut(image, record + 12, uint32_t(b.attribs.empty() ? 0 : record + 16));
            for (size_t k = 0; k < b.attribs.size(); ++k) {
                const MorphAttribDesc& a = b.attribs[k];
                const size_t attrib = record + 16 + k * 20;
                MorphPut(image, attrib, a.kind | (a.delta ? uint32_t(QV_MORPH_DELTA) : 0u));
                // All attribute records of this buffer were reserved above, so the data lands
                // behind them and the records stay contiguous.
                const size_t data = image.size();
                if (!a.data.empty()) {
                    image.resize(data + Padded(a.data.size()), 0);
                    std::memcpy(&image[data], a.data.data(), a.data.size());
                    MorphPut(image, attrib + 16, uint32_t(data));
                }
            }
        }
    }
    return image;
}

const QvMorphTargetSet* MorphSetBuilder::Build() {
    const std::vector<uint8_t> image = BuildImage();
    if (image.empty()) return nullptr;
    // 64-bit elements give the alignment the relocation asks for, and the extra one covers the
    // remainder: 20 bytes take 3 elements.
    m_storage.assign(image.size() / 8 + 1, 0);
    std::memcpy(m_storage.data(), image.data(), image.size());
    m_size = image.size();
    return MorphSetRelocateImage(m_storage.data(), image.size(), m_buffers);
}

QvMorphTargetSet* MorphSetRelocateImage(void* image, size_t size, int32_t bufferCount) {
    auto* base = static_cast<uint8_t*>(image);
    if (image == nullptr || size < 8 || reinterpret_cast<uintptr_t>(image) % 4 || bufferCount < 0) {
        return nullptr;
    }
    // Holds the words already rewritten. Two references may share a table or record, and on a
    // second visit the word holds an address word, which must not be read as an offset.
    std::set<const uint32_t*> done;
    // The record a word refers to when `bytes` of it lie inside the image;
    // the word becomes an address word (once).
    auto follow = [&](uint32_t* word, uint64_t bytes) -> uint8_t* {
        if (done.count(word)) {
            // Relocated before, perhaps for a record of another size.
            auto* target = static_cast<uint8_t*>(PlAddrWordTarget(word));
            const bool inside = target >= base && target <= base + size &&
                                bytes <= size_t(base + size - target);
            return inside ? target : nullptr;
        }
        const uint32_t offset = *word;
        // Testing offset > size first keeps size - offset from wrapping. In a 64-byte image, 16
        // bytes at offset 48 pass and at 52 fail.
        if (offset == 0 || offset % 4 != 0 || offset > size || bytes > size - offset) return nullptr;
        if (!PlAddrWordSet(word, base + offset)) return nullptr;
        done.insert(word);
        return base + offset;
    };
    auto* set = reinterpret_cast<QvMorphTargetSet*>(base);
    if (set->count < 0) return nullptr;
    if (set->count == 0) return set;
    auto* refs = reinterpret_cast<QvMorphTargetRef*>(follow(&set->targets, uint64_t(set->count) * 8));
    if (refs == nullptr) return nullptr;
    for (int32_t j = 0; j < set->count; ++j) {
        if (refs[j].table == 0) continue;
        auto* table = reinterpret_cast<QvListEntry*>(follow(&refs[j].table, uint64_t(bufferCount) * 8));
        if (table == nullptr) return nullptr;
        for (int32_t i = 0; i < bufferCount; ++i) {
            if (!(table[i].flags & QV_MORPH_ENTRY_DATA)) continue;
            auto* record = reinterpret_cast<QvMorphTargetBuffer*>(follow(&table[i].record, 16));
            // attribCount may be read only after follow has confirmed the 16 record bytes.
            if (record == nullptr || record->attribCount < 0) return nullptr;
            if (record->attribCount == 0) continue;
            auto* attribs = reinterpret_cast<QvVertexAttrib*>(
                follow(&record->attribs, uint64_t(record->attribCount) * 20));
            if (attribs == nullptr) return nullptr;
            for (int32_t k = 0; k < record->attribCount; ++k) {
                // The data's extent is for the target-set check to judge.
                if (attribs[k].data != 0 && follow(&attribs[k].data, 0) == nullptr) return nullptr;
            }
        }
    }
    return set;
}
