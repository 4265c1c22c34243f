// Writes the effect data chunk "LBDA" and the effect resource chunk "LBRS"
// whole, as a data bank's items hold them: the 16-byte item header {tag,
// payload size, header size 16, flags 0}, version, entry count and "POF0"
// offset, the 8-byte entries (at +32 for "LBDA", +28 for "LBRS"), the
// records, and the "POF0" block with its offset list (PlOffsetList). Every
// pointer is written as an offset from the chunk's start and listed.
//
// An "LBDA" entry points at an item: a 16-byte item header whose word at +8
// (16) leads to the effect record behind it. An "LBRS" entry points at its
// resource record directly.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

constexpr uint32_t EFFECT_CHUNK_VERSION = 2005080902;
constexpr uint32_t EFFECT_CHUNK_ITEM_HEADER = 16;

// A pointer field inside a record: the word at `field` refers to byte
// `offset` of record `record`.
struct EffectChunkLink {
    uint32_t field;
    uint32_t record;
    uint32_t offset;
};

struct EffectChunkRecord {
    std::vector<uint8_t> bytes;  // padded to a multiple of 4 in the chunk
    uint32_t word = 0;           // "LBDA": the item word; "LBRS": the key
    bool present = true;         // false: the entry's pointer is 0
    std::vector<EffectChunkLink> links;
};

// Knobs for broken chunks.
struct EffectChunkOptions {
    uint32_t version = EFFECT_CHUNK_VERSION;
    uint16_t flags = 0;
    char pof0Tag[4] = {'P', 'O', 'F', '0'};
    int64_t payloadSizeDelta = 0;                  // added to the word at +4
    std::optional<uint32_t> count;                 // the word at +20
    std::optional<uint32_t> pof0Offset;            // the word at +24
    std::optional<std::vector<uint8_t>> list;      // offset list bytes as given
};

// Where the writer put things (offsets from the chunk's start).
struct EffectChunkLayout {
    uint32_t entriesAt = 0;
    uint32_t pof0At = 0;
    uint32_t listAt = 0;
    uint32_t listBytes = 0;
    std::vector<uint32_t> recordAt;  // each record's first byte
};

// tag "LBDA" or "LBRS"; empty for another tag or a link to a missing record
// or field.
std::vector<uint8_t> WriteEffectChunk(const char tag[4], const std::vector<EffectChunkRecord>& records,
                                      const EffectChunkOptions& options = {},
                                      EffectChunkLayout* layout = nullptr);
