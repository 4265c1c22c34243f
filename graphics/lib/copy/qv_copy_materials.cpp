// Material part of a copy: the entry array, then per material its head,
// colour and blend records (each shared record copied once), texture
// entries and their sub-records.
#include "graphics/lib/copy/qv_copy_parts.h"
#include <cstring>
#include <iterator>

#include "graphics/lib/draw/qv_material_records.h"

namespace {

constexpr uint32_t kColourBytes = sizeof(QvColourRecord);
constexpr uint32_t kBlendBytes = sizeof(QvBlendRecord);

// The record *srcWord refers to, copied (once, when shared) and linked from
// *copyWord; a null reference stays null.
void SubRecord(QvCopyBlock& b, uint32_t* copyWord, const uint32_t* srcWord, uint32_t bytes,
               bool shared) {
    const void* src = PlAddrWordTarget(srcWord);
    if (src == nullptr) return;  // the copied word is 0 already
    uint8_t* copy = nullptr;
    // Shared also answers true in the size pass, with a null copy, so a repeated record is counted
    // once. Two materials with the same colour record take its bytes once and link to one place.
    if (!shared || !b.Shared(src, bytes, &copy)) {
        // Must come before CopyBytes, because it records the cursor as the place of the copy.
        if (shared) b.Remember(src, bytes);
        copy = b.CopyBytes(src, bytes);
    }
    b.Link(copyWord, copy);
}

// A null record gives a null word, which Link ignores, so the callers run the same steps in both
// passes.
uint32_t* MaterialWordAt(uint8_t* record, uint16_t offset) {
    return record != nullptr ? reinterpret_cast<uint32_t*>(record + offset) : nullptr;
}

// Texture entries: the array, then each entry's sub-records. sizes[i] is the
// size of the record word words[i] refers to (0: relinked, not copied).
void Textures(QvCopyBlock& b, uint8_t* head, const uint8_t* srcHead, uint32_t entryBytes,
              const uint16_t* words, const uint32_t* sizes, int wordCount) {
    const auto* src = PlAddrWordGet<const uint8_t>(
        reinterpret_cast<const uint32_t*>(srcHead + kQvMaterialTexturesAt));
    int32_t count;
    std::memcpy(&count, srcHead + kQvMaterialTexCountAt, sizeof count);
    if (src == nullptr || count <= 0) return;
    // The whole entry array is taken before any sub-record, so the entries stay contiguous and can
    // be indexed by entryBytes.
    uint8_t* copy = b.Take(uint64_t(count) * entryBytes);
    b.Link(MaterialWordAt(head, kQvMaterialTexturesAt), copy);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* s = src + uint64_t(i) * entryBytes;
        uint8_t* d = copy != nullptr ? copy + uint64_t(i) * entryBytes : nullptr;
        if (d != nullptr) std::memcpy(d, s, entryBytes);
        for (int w = 0; w < wordCount; ++w) {
            const auto* srcWord = reinterpret_cast<const uint32_t*>(s + words[w]);
            if (sizes[w] == 0) {
                // The copied entry goes on referring to the source's own texture object; no
                // texture is duplicated.
                b.Relink(MaterialWordAt(d, words[w]), srcWord);
            } else {
                // SubRecord leaves the word alone when the source reference is null, so the raw
                // bits copied with the entry have to be cleared first.
                if (d != nullptr) std::memset(d + words[w], 0, 4);
                SubRecord(b, MaterialWordAt(d, words[w]), srcWord, sizes[w], false);
            }
        }
    }
}

// Texture entry words: combiner (first kind), border, filter, level of
// detail, texture object (relinked).
constexpr uint32_t kTex2Sizes[] = {16, sizeof(QvFilterRecord), sizeof(QvLodRecord), 0};
constexpr uint32_t kTex1Sizes[] = {sizeof(QvCombinerRecord), 16, sizeof(QvFilterRecord),
                                   sizeof(QvLodRecord), 0};
// Sizes and word offsets are paired by index. This checks only that the lengths match, so a change
// to the order of one list must be made in the other too.
static_assert(std::size(kTex2Sizes) == std::size(kQvTex2Words) &&
              std::size(kTex1Sizes) == std::size(kQvTex1Words));

void SecondKind(QvCopyBlock& b, QvListEntry* entry, const QvListEntry* src) {
    // The copy's flags are rebuilt as 6 or 2, depending on the user-profile bit alone; other
    // source bits are not carried over. The same value decides how many head bytes are copied.
    const uint32_t flags = (src->flags & QV_MATERIAL_USER_PROFILE) ? 6 : 2;
    const uint32_t headBytes = qvMaterialHeadBytes(flags);
    const auto* srcHead = qvEntryRecord<const uint8_t>(src);
    uint8_t* head = b.CopyBytes(srcHead, headBytes);
    if (head != nullptr) {
        // Clears the address words that came with the raw bytes, so a null source reference stays
        // 0 in the copy.
        for (uint16_t w : kQvHead2Words) std::memset(head + w, 0, 4);
        entry->flags = flags;
        b.Link(&entry->record, head);
    }
    // References are read from the source head, since head is null when nothing is written and its
    // words have just been cleared otherwise.
    auto srcWord = [&](uint16_t at) { return reinterpret_cast<const uint32_t*>(srcHead + at); };
    SubRecord(b, MaterialWordAt(head, 8), srcWord(8), kColourBytes, true);
    SubRecord(b, MaterialWordAt(head, 12), srcWord(12), kBlendBytes, true);
    Textures(b, head, srcHead, sizeof(QvTexEntry2), kQvTex2Words, kTex2Sizes,
             qvWordCount(kQvTex2Words));
}

void FirstKind(QvCopyBlock& b, QvListEntry* entry, const QvListEntry* src) {
    const auto* srcHead = qvEntryRecord<const uint8_t>(src);
    uint8_t* head = b.CopyBytes(srcHead, sizeof(QvMaterialHead1));
    if (head != nullptr) {
        for (uint16_t w : kQvHead1Words) std::memset(head + w, 0, 4);
        entry->flags = QV_MATERIAL_FIRST_KIND;
        b.Link(&entry->record, head);
    }
    auto srcWord = [&](uint16_t at) { return reinterpret_cast<const uint32_t*>(srcHead + at); };
    // This kind has two colour references. When both refer to the same record, the second finds
    // the first one's copy and takes no more bytes.
    SubRecord(b, MaterialWordAt(head, 8), srcWord(8), kColourBytes, true);
    SubRecord(b, MaterialWordAt(head, 12), srcWord(12), kColourBytes, true);
    SubRecord(b, MaterialWordAt(head, 16), srcWord(16), kBlendBytes, true);
    // Same walk as for the second kind, but with this kind's entry size and its extra leading
    // combiner word.
    Textures(b, head, srcHead, sizeof(QvTexEntry1), kQvTex1Words, kTex1Sizes,
             qvWordCount(kQvTex1Words));
}

}  // namespace

void qvCopyMaterials(QvCopyBlock& b, const QvObject* model, QvObject* out) {
    qvCopyEntryList(b, qvObjectMaterials(model), model->materialCount,
                    out != nullptr ? &out->materials : nullptr, false,
                    [&](QvListEntry* entry, const QvListEntry* src) {
                        // The second kind is tested first, so an entry with both bits is copied as
                        // the second kind. With neither bit, no material record is copied.
                        if (src->flags & QV_MATERIAL_SECOND_KIND) {
                            SecondKind(b, entry, src);
                        } else if (src->flags & QV_MATERIAL_FIRST_KIND) {
                            FirstKind(b, entry, src);
                        }
                    });
}
