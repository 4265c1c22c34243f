/*
 * Builds a chunk in two passes: the first fixes where each record starts, the second copies the
 * bytes and writes the pointers, which can therefore refer to records further on. The positions of
 * the pointer words are gathered on the way and become the offset list in the "POF0" block behind
 * the records. The size word at +4 comes last, once the list's length is known.
 */
#include "tools/formats/effect_chunk_writer.h"

#include <cstring>

#include "tools/formats/offset_list_writer.h"

namespace {

constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kPof0Header = 16;

void Put32(std::vector<uint8_t>& out, uint32_t at, uint32_t value) {
    std::memcpy(out.data() + at, &value, 4);
}

uint32_t EffectChunkPadded(size_t n) { return uint32_t((n + 3) / 4 * 4); }

// The offset list naming the given words of body (4 bytes when none).
std::vector<uint8_t> MakeList(std::vector<uint8_t>& body, const std::vector<uint32_t>& words) {
    // The list works on addresses inside body, so body must not be resized while it is in use.
    PlOffsetList list(body.data());
    for (uint32_t at : words) list.Add(body.data() + at);
    std::vector<uint8_t> out(list.GetSize());
    if (words.empty() || list.Write(out.data(), out.size()) != 1) {
        out.assign(4, 0);
        out[0] = 4;
    }
    return out;
}

}  // namespace

std::vector<uint8_t> WriteEffectChunk(const char tag[4], const std::vector<EffectChunkRecord>& records,
                                      const EffectChunkOptions& options, EffectChunkLayout* layout) {
    const bool lbda = std::memcmp(tag, "LBDA", 4) == 0;
    if (!lbda && std::memcmp(tag, "LBRS", 4) != 0) return {};
    const uint32_t entriesAt = lbda ? 32 : 28;
    const uint32_t count = uint32_t(records.size());
    const uint32_t itemHeader = lbda ? EFFECT_CHUNK_ITEM_HEADER : 0;

    // Records after the entries, each behind its item header for "LBDA".
    std::vector<uint32_t> recordAt;
    // Two "LBDA" records of 5 bytes each: the entries end at 48, the records start at 64 and 88,
    // and the "POF0" block at 96.
    uint32_t at = entriesAt + 8 * count;
    for (const EffectChunkRecord& r : records) {
        recordAt.push_back(at + itemHeader);
        at += itemHeader + EffectChunkPadded(r.bytes.size());
    }
    const uint32_t pof0At = at;

    std::vector<uint8_t> body(pof0At, 0);
    std::memcpy(body.data(), tag, 4);
    Put32(body, 8, kHeaderSize);
    std::memcpy(body.data() + 12, &options.flags, 2);
    Put32(body, 16, options.version);
    // An override changes only this word; the entries still follow the real number of records.
    Put32(body, 20, options.count.value_or(count));
    Put32(body, 24, options.pof0Offset.value_or(pof0At));

    std::vector<uint32_t> pointers;
    for (uint32_t i = 0; i < count; ++i) {
        const EffectChunkRecord& r = records[i];
        const uint32_t entry = entriesAt + 8 * i;
        const uint32_t start = recordAt[i] - itemHeader;
        // An absent record keeps its space and bytes; only its entry's pointer stays 0 and
        // unlisted.
        if (r.present) {
            Put32(body, entry, start);
            pointers.push_back(entry);
        }
        Put32(body, entry + 4, r.word);
        if (lbda) Put32(body, start + 8, itemHeader);
        if (!r.bytes.empty()) std::memcpy(body.data() + recordAt[i], r.bytes.data(), r.bytes.size());
        for (const EffectChunkLink& link : r.links) {
            // The sum is taken in 64 bits so that a huge field cannot wrap past the check. With 8
            // record bytes, field 4 passes and field 5 gives an empty result.
            if (link.record >= count || uint64_t(link.field) + 4 > r.bytes.size()) return {};
            Put32(body, recordAt[i] + link.field, recordAt[link.record] + link.offset);
            pointers.push_back(recordAt[i] + link.field);
        }
    }

    const std::vector<uint8_t> list = options.list.value_or(MakeList(body, pointers));
    std::vector<uint8_t> chunk = body;
    chunk.resize(pof0At + kPof0Header + EffectChunkPadded(list.size()), 0);
    std::memcpy(chunk.data() + pof0At, options.pof0Tag, 4);
    Put32(chunk, pof0At + 4, uint32_t(list.size()));
    Put32(chunk, pof0At + 8, kPof0Header);
    if (!list.empty()) std::memcpy(chunk.data() + pof0At + kPof0Header, list.data(), list.size());
    Put32(chunk, 4, uint32_t(int64_t(chunk.size()) - kHeaderSize + options.payloadSizeDelta));

    if (layout != nullptr) {
        layout->entriesAt = entriesAt;
        layout->pof0At = pof0At;
        layout->listAt = pof0At + kPof0Header;
        layout->listBytes = uint32_t(list.size());
        layout->recordAt = recordAt;
    }
    return chunk;
}
