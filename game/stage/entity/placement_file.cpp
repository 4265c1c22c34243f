// Placement files: the check, relocation and reference pass, and the reads.
#include "game/stage/entity/placement_file.h"

#include <cstring>

#include "framework/chunk/offset_list.h"
#include "framework/core/address_word.h"
#include "framework/core/debug.h"

namespace {

// Header: +8 the data chunk's offset. Data chunk: +4 payload size, +8 payload
// offset. Offset-list chunk: +8 the list's offset from the chunk.
constexpr uint32_t kMxeChunkHeaderBytes = 12;

// Ranges are compared as integers, because ordering pointers that may lie outside the buffer has
// no defined result.
uintptr_t MxeAddress(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// The payload, and the data chunk that address words may reach.
struct MxePayload {
    uintptr_t begin;
    // One past the last payload byte.
    uintptr_t end;
    // Lies before begin, since the chunk's own header precedes the payload.
    uintptr_t chunkBegin;

    // [p, p + bytes) inside the payload (p not null).
    bool Holds(const uint8_t* p, uint64_t bytes) const {
        // The order of tests matters: a <= end must hold before end - a is taken, or the
        // difference would wrap. The size is 64 bits wide so that products do not wrap either:
        // 0x40000000 entries of 4 bytes would be 0 in 32 bits.
        const uintptr_t a = MxeAddress(p);
        return p != nullptr && a >= begin && a <= end && uint64_t(end - a) >= bytes;
    }
    // Record i of `size` bytes from `first` inside the payload.
    bool HoldsRecord(const uint8_t* first, uint64_t i, uint32_t size) const {
        // Checks the whole run from the first record through record i: for i 2 and size 8 that is
        // 24 bytes. A null `first` fails in Holds.
        return Holds(first, (i + 1) * size);
    }
    // Looser than Holds: null passes, and so do the chunk header and the address just past the
    // payload. It shows where a pointer may point, not that bytes can be read there.
    bool ChunkHolds(const uint8_t* p) const {
        const uintptr_t a = MxeAddress(p);
        return p == nullptr || (a >= chunkBegin && a <= end);
    }
};

// Answers null so that MxePrepare can report and return in one statement.
uint8_t* MxeRefuse(const char* name, const char* what) {
    PlErrorPrintf("[EntityLoader] \"%s\": %s; nothing is placed from it", name, what);
    return nullptr;
}

// Resolves every reference slot in list order.
bool MxeResolveReferences(const MxePayload& payload, uint8_t* base, const uint8_t* root,
                          const char** fault) {
    // On failure the comma expressions below set the fault text and then yield false. A missing
    // table or a count of zero or less is a success with nothing to do.
    const uint8_t* table = MxePointer(root, MXE_ROOT_REFERENCE_TABLE);
    if (table == nullptr) return true;
    if (!payload.Holds(table, 20)) return (*fault = "reference table outside the payload"), false;
    const int32_t count = int32_t(MxeWord(table, MXE_REFERENCE_TABLE_COUNT));
    if (count <= 0) return true;
    const uint8_t* slots = MxePointer(table, MXE_REFERENCE_TABLE_SLOTS);
    const uint8_t* targets = MxePointer(table, MXE_REFERENCE_TABLE_TARGETS);
    if (!payload.Holds(slots, uint64_t(count) * 4))
        return (*fault = "reference slot list outside the payload"), false;
    for (int32_t i = 0; i < count; ++i) {
        // Slot offsets count from the data chunk, not from the payload, so the result is checked
        // against the payload before use.
        uint8_t* slot = base + MxeWord(slots, 4 * uint32_t(i));
        if (!payload.Holds(slot, MXE_REFERENCE_SLOT_BYTES))
            return (*fault = "reference slot outside the payload"), false;
        // Both words are read before the slot is overwritten: it arrives as an index and a second
        // word and leaves as an address word and zero. The pass therefore must not run twice over
        // the same buffer.
        const int32_t index = int32_t(MxeWord(slot, 0));
        const uint32_t second = MxeWord(slot, 4);
        uint32_t* word = reinterpret_cast<uint32_t*>(slot);
        const uint32_t zero = 0;
        // This pair stands for a null reference and becomes two zero words. An index of -1 with
        // another second word falls through and is refused as negative.
        if (index == -1 && second == 0) {
            std::memcpy(slot, &zero, 4);
            continue;
        }
        if (index < 0 || !payload.HoldsRecord(targets, uint32_t(index), MXE_REFERENCE_TARGET_BYTES))
            return (*fault = "reference names a target outside the payload"), false;
        const uint8_t* address = MxePointer(targets + MXE_REFERENCE_TARGET_BYTES * uint32_t(index),
                                            MXE_REFERENCE_TARGET_ADDRESS);
        // The target's address is tested before it replaces the index in the slot; a failure to
        // store it as an address word also refuses the file.
        if (!payload.ChunkHolds(address) || !PlAddrWordSet(word, address))
            return (*fault = "reference target points outside the data"), false;
        std::memcpy(slot + 4, &zero, 4);
    }
    return true;
}

// Every entity record with its class name and node indices.
bool MxeCheckEntities(const MxePayload& payload, const uint8_t* root, const char** fault) {
    const uint8_t* list = MxePointer(root, MXE_ROOT_ENTITY_LIST);
    if (list == nullptr) return true;
    if (!payload.Holds(list, 12)) return (*fault = "entity list outside the payload"), false;
    const uint32_t count = MxeWord(list, MXE_ENTITY_LIST_COUNT);
    if (count == 0) return true;
    const uint8_t* records = MxePointer(list, MXE_ENTITY_LIST_RECORDS);
    if (!payload.Holds(records, uint64_t(count) * MXE_ENTITY_RECORD_BYTES))
        return (*fault = "entity records outside the payload"), false;
    const uint8_t* table = MxePointer(root, MXE_ROOT_NODE_TABLE);
    const uint8_t* entries = nullptr;
    if (table != nullptr) {
        if (!payload.Holds(table, 12)) return (*fault = "node table outside the payload"), false;
        // Stays null without a node table. That is accepted as long as no record names a node,
        // because HoldsRecord fails on a null start.
        entries = MxePointer(table, MXE_NODE_TABLE_ENTRIES);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = records + MXE_ENTITY_RECORD_BYTES * i;
        const uint8_t* name = MxePointer(record, MXE_ENTITY_CLASS_NAME);
        // Holds proves at least one byte, so the length given to memchr is not negative; finding
        // the zero inside the payload lets later string compares end there.
        if (!payload.Holds(name, 1) || std::memchr(name, 0, payload.end - MxeAddress(name)) == nullptr)
            return (*fault = "class name outside the payload"), false;
        const uint32_t nodes = MxeWord(record, MXE_ENTITY_NODE_COUNT);
        // The index pointer of a record without nodes is not examined.
        if (nodes == 0) continue;
        const uint8_t* indices = MxePointer(record, MXE_ENTITY_NODE_INDICES);
        if (!payload.Holds(indices, uint64_t(nodes) * 4))
            return (*fault = "node indices outside the payload"), false;
        for (uint32_t n = 0; n < nodes; ++n) {
            const uint32_t index = MxeWord(indices, 4 * n);
            if (!payload.HoldsRecord(entries, index, MXE_NODE_ENTRY_BYTES))
                return (*fault = "node index outside the node table"), false;
            const uint8_t* data = MxePointer(entries + MXE_NODE_ENTRY_BYTES * index, MXE_NODE_ENTRY_DATA);
            // Null data is allowed. Only the first byte is proved here, as the length of a node's
            // data is not known; GetNodeSized checks a length.
            if (data != nullptr && !payload.Holds(data, 1))
                return (*fault = "node data outside the payload"), false;
        }
    }
    return true;
}

}  // namespace

// memcpy allows any alignment. The word is read in the machine's byte order, and the caller must
// have checked the range.
uint32_t MxeWord(const uint8_t* record, uint32_t offset) {
    uint32_t v;
    std::memcpy(&v, record + offset, sizeof v);
    return v;
}

// Pointers are kept as 32-bit address words, so they go through PlAddrWordGet instead of being
// read as native pointers.
const uint8_t* MxePointer(const uint8_t* record, uint32_t offset) {
    return PlAddrWordGet<const uint8_t>(reinterpret_cast<const uint32_t*>(record + offset));
}

// Checks sizes from the outside in, relocates, resolves references and then checks the entities.
// It works in place, so after a refusal the buffer may be partly changed; Load frees it.
uint8_t* MxePrepare(uint8_t* file, uint32_t size, const char* name) {
    if (name == nullptr) name = "";
    if (file == nullptr || size < 12) return MxeRefuse(name, "too short for its header");
    const uint32_t chunk = MxeWord(file, 8);
    // Subtraction comes after the comparison, so nothing wraps. With size 100 and chunk 92, 8
    // bytes remain and the file is refused.
    if (chunk > size || size - chunk < kMxeChunkHeaderBytes)
        return MxeRefuse(name, "data chunk outside the file");
    uint8_t* base = file + chunk;
    const uint32_t room = size - chunk;
    const uint32_t payloadSize = MxeWord(base, 4);
    const uint32_t payloadOffset = MxeWord(base, 8);
    // The offset is limited to room before it is subtracted from it, which also means that the sum
    // for block cannot overflow.
    if (payloadOffset < kMxeChunkHeaderBytes || payloadOffset > room || payloadSize > room - payloadOffset)
        return MxeRefuse(name, "payload outside the file");
    if (payloadSize < MXE_ROOT_BYTES) return MxeRefuse(name, "payload too short for its root record");
    const uint32_t block = payloadOffset + payloadSize;
    // The offset-list chunk starts right where the payload ends. With room 1000, payload offset 12
    // and payload size 900, block is 912 and 88 bytes remain for it.
    if (room - block < kMxeChunkHeaderBytes) return MxeRefuse(name, "offset-list chunk outside the file");
    const uint32_t listOffset = MxeWord(base + block, 8);
    if (listOffset > room - block || room - block - listOffset < 4)
        return MxeRefuse(name, "offset list outside the file");
    const uint32_t list = block + listOffset;
    // Must come before the first MxePointer read, since the address words are usable only after
    // relocation.
    if (PlApplyOffsetList(base, base + list, block, room - list) != 1)
        return MxeRefuse(name, "offset list refused");

    uint8_t* root = base + payloadOffset;
    const MxePayload payload{MxeAddress(root), MxeAddress(base + block), MxeAddress(base)};
    const char* fault = nullptr;
    // References are resolved first. The short circuit skips the entity check after a fault, so
    // the message names the first one.
    if (!MxeResolveReferences(payload, base, root, &fault) || !MxeCheckEntities(payload, root, &fault))
        return MxeRefuse(name, fault);
    return root;
}

// Recomputes from the header the same end that MxePrepare used, without checks, so it is meant for
// a file that was accepted.
const uint8_t* MxePayloadEnd(const uint8_t* file) {
    const uint8_t* base = file + MxeWord(file, 8);
    return base + MxeWord(base, 8) + MxeWord(base, 4);
}

uint32_t MxeEntityCount(const uint8_t* root) {
    const uint8_t* list = MxePointer(root, MXE_ROOT_ENTITY_LIST);
    return list != nullptr ? MxeWord(list, MXE_ENTITY_LIST_COUNT) : 0;
}

// i is not tested and must be below MxeEntityCount; without an entity list that count is 0.
const uint8_t* MxeEntityRecord(const uint8_t* root, uint32_t i) {
    return MxePointer(MxePointer(root, MXE_ROOT_ENTITY_LIST), MXE_ENTITY_LIST_RECORDS) +
           MXE_ENTITY_RECORD_BYTES * i;
}

const char* MxeEntityClassName(const uint8_t* record) {
    return reinterpret_cast<const char*>(MxePointer(record, MXE_ENTITY_CLASS_NAME));
}

const uint8_t* MxeEntityNode(const uint8_t* root, const uint8_t* record, uint32_t n) {
    // A record with at least one node implies a node table, and its indices were checked by
    // MxeCheckEntities, so the reads below need no tests. The answer can still be null when the
    // entry has no data.
    if (root == nullptr || record == nullptr || n >= MxeWord(record, MXE_ENTITY_NODE_COUNT)) return nullptr;
    const uint32_t index = MxeWord(MxePointer(record, MXE_ENTITY_NODE_INDICES), 4 * n);
    const uint8_t* entries = MxePointer(MxePointer(root, MXE_ROOT_NODE_TABLE), MXE_NODE_TABLE_ENTRIES);
    return MxePointer(entries + MXE_NODE_ENTRY_BYTES * index, MXE_NODE_ENTRY_DATA);
}
