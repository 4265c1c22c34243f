// Placement file writer.
#include "tools/formats/placement_file_writer.h"

#include <cstring>

#include "game/stage/entity/placement_file.h"
#include "tools/formats/offset_list_writer.h"

namespace {

constexpr uint32_t kMxeHeaderBytes = 16;
constexpr uint32_t kMxeChunkBytes = 16;

uint32_t MxeRound4(uint32_t n) { return (n + 3) & ~3u; }

// Overwrites four bytes in the machine's own byte order; the vector must already reach at + 4, as
// nothing here grows it.
void MxePut(std::vector<uint8_t>& out, uint32_t at, uint32_t value) {
    std::memcpy(&out[at], &value, 4);
}

// The data chunk being built: pointer fields hold offsets from its start and
// are remembered for the offset list.
struct MxeChunk {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> pointers;

    void Pointer(uint32_t field, uint32_t target) {
        // Offset 0 is the chunk's own header, so it can stand for null: the field stays zero and
        // is kept out of the list.
        if (target == 0) return;
        MxePut(bytes, field, target);
        pointers.push_back(field);
    }
};

}  // namespace

// Works in two passes: the first fixes the offsets from the counts and sizes, the second fills a
// zeroed buffer of that size. A block added to one pass needs its counterpart in the other.
std::vector<uint8_t> MxeWrite(const MxeWriterInput& input, MxeWriterLayout* layout) {
    const uint32_t nodeCount = uint32_t(input.nodes.size());
    const uint32_t entityCount = uint32_t(input.entities.size());
    const uint32_t targetCount = uint32_t(input.targets.size());
    const uint32_t refCount = uint32_t(input.references.size());
    MxeWriterLayout l;
    // Offsets from the chunk start.
    const uint32_t payload = kMxeChunkBytes;
    // The fixed tables fall at 32, 48 and 64, and the node entries start at 96.
    l.nodeTable = payload + 16;
    l.entityList = l.nodeTable + 16;
    l.referenceTable = l.entityList + 16;
    l.nodeEntries = l.referenceTable + 32;
    l.entityRecords = l.nodeEntries + MXE_NODE_ENTRY_BYTES * nodeCount;
    l.targets = l.entityRecords + MXE_ENTITY_RECORD_BYTES * entityCount;
    l.slotList = l.targets + MXE_REFERENCE_TARGET_BYTES * targetCount;
    uint32_t at = l.slotList + 4 * refCount;
    for (uint32_t i = 0; i < refCount; ++i, at += MXE_REFERENCE_SLOT_BYTES) l.slots.push_back(at);
    std::vector<uint32_t> indices;
    for (const MxeWriterEntity& e : input.entities) {
        // An entity without nodes takes no room here, so its offset is also that of whatever comes
        // next and must not be written as its pointer.
        indices.push_back(at);
        at += 4 * uint32_t(e.nodes.size());
    }
    for (const MxeWriterEntity& e : input.entities) {
        l.names.push_back(at);
        // The extra byte is the terminator: a five-letter name takes 6 bytes, rounded up to 8, so
        // what follows starts on a word.
        at = MxeRound4(at + uint32_t(e.className.size()) + 1);
    }
    for (const std::vector<uint8_t>& data : input.nodes) {
        // Zero marks a node without data; it later gives a null pointer and skips the copy.
        l.nodeData.push_back(data.empty() ? 0 : at);
        at = MxeRound4(at + uint32_t(data.size()));
    }
    const uint32_t payloadEnd = at;

    MxeChunk chunk;
    chunk.bytes.assign(payloadEnd, 0);
    std::memcpy(&chunk.bytes[0], "DATA", 4);
    MxePut(chunk.bytes, 4, payloadEnd - payload);
    MxePut(chunk.bytes, 8, payload);
    chunk.Pointer(payload + MXE_ROOT_NODE_TABLE, l.nodeTable);
    chunk.Pointer(payload + MXE_ROOT_ENTITY_LIST, l.entityList);
    chunk.Pointer(payload + MXE_ROOT_REFERENCE_TABLE, l.referenceTable);
    chunk.Pointer(l.nodeTable + MXE_NODE_TABLE_ENTRIES, nodeCount > 0 ? l.nodeEntries : 0);
    MxePut(chunk.bytes, l.entityList + MXE_ENTITY_LIST_COUNT, entityCount);
    chunk.Pointer(l.entityList + MXE_ENTITY_LIST_RECORDS, entityCount > 0 ? l.entityRecords : 0);
    chunk.Pointer(l.referenceTable + MXE_REFERENCE_TABLE_TARGETS, targetCount > 0 ? l.targets : 0);
    MxePut(chunk.bytes, l.referenceTable + MXE_REFERENCE_TABLE_COUNT, refCount);
    chunk.Pointer(l.referenceTable + MXE_REFERENCE_TABLE_SLOTS, refCount > 0 ? l.slotList : 0);
    for (uint32_t n = 0; n < nodeCount; ++n) {
        chunk.Pointer(l.nodeEntries + MXE_NODE_ENTRY_BYTES * n + MXE_NODE_ENTRY_DATA, l.nodeData[n]);
        if (l.nodeData[n] != 0)
            std::memcpy(&chunk.bytes[l.nodeData[n]], input.nodes[n].data(), input.nodes[n].size());
    }
    for (uint32_t e = 0; e < entityCount; ++e) {
        const MxeWriterEntity& entity = input.entities[e];
        const uint32_t record = l.entityRecords + MXE_ENTITY_RECORD_BYTES * e;
        chunk.Pointer(record + MXE_ENTITY_CLASS_NAME, l.names[e]);
        std::memcpy(&chunk.bytes[l.names[e]], entity.className.c_str(), entity.className.size() + 1);
        MxePut(chunk.bytes, record + MXE_ENTITY_NODE_COUNT, uint32_t(entity.nodes.size()));
        chunk.Pointer(record + MXE_ENTITY_NODE_INDICES, entity.nodes.empty() ? 0 : indices[e]);
        for (size_t k = 0; k < entity.nodes.size(); ++k)
            MxePut(chunk.bytes, indices[e] + 4 * uint32_t(k), entity.nodes[k]);
    }
    for (uint32_t t = 0; t < targetCount; ++t) {
        const int32_t node = input.targets[t];
        // A target of -1, or one past the last node, is written as null, and so is a node without
        // data.
        const bool some = node >= 0 && uint32_t(node) < nodeCount;
        chunk.Pointer(l.targets + MXE_REFERENCE_TARGET_BYTES * t + MXE_REFERENCE_TARGET_ADDRESS,
                      some ? l.nodeData[uint32_t(node)] : 0);
    }
    for (uint32_t r = 0; r < refCount; ++r) {
        MxePut(chunk.bytes, l.slotList + 4 * r, l.slots[r]);
        MxePut(chunk.bytes, l.slots[r], uint32_t(input.references[r]));
    }

    // The list keeps addresses into this buffer, so chunk.bytes must not be resized until the list
    // has been written.
    PlOffsetList list(chunk.bytes.data());
    // The fields already hold offsets, so Add just names them, where AddField would try to convert
    // them from addresses. Add sorts, so the order in which they were noted does not matter.
    for (uint32_t field : chunk.pointers) list.Add(&chunk.bytes[field]);
    const uint32_t listBytes = MxeRound4(list.GetSize() > 0 ? list.GetSize() : 4);

    std::vector<uint8_t> out(kMxeHeaderBytes + payloadEnd + kMxeChunkBytes + listBytes, 0);
    std::memcpy(&out[0], "MXE ", 4);
    MxePut(out, 8, kMxeHeaderBytes);
    std::memcpy(&out[kMxeHeaderBytes], chunk.bytes.data(), payloadEnd);
    const uint32_t listChunk = kMxeHeaderBytes + payloadEnd;
    std::memcpy(&out[listChunk], "POF0", 4);
    MxePut(out, listChunk + 8, kMxeChunkBytes);
    const uint32_t listAt = listChunk + kMxeChunkBytes;
    if (chunk.pointers.empty()) {
        MxePut(out, listAt, 4);
    } else {
        list.Write(&out[listAt], listBytes);
    }

    // The reported offsets count from the file's start, 16 more than in the chunk: the node table
    // moves from 32 to 48. This has to follow the filling above, which needs chunk offsets.
    if (layout != nullptr) {
        const uint32_t c = kMxeHeaderBytes;
        l.chunk = c;
        l.payload = c + payload;
        l.payloadSize = payloadEnd - payload;
        l.listChunk = listChunk;
        l.list = listAt;
        for (uint32_t* field : {&l.nodeTable, &l.entityList, &l.referenceTable, &l.nodeEntries,
                                &l.entityRecords, &l.targets, &l.slotList})
            *field += c;
        for (std::vector<uint32_t>* v : {&l.slots, &l.names})
            for (uint32_t& x : *v) x += c;
        // Zero still means no data, so it must not be shifted to 16.
        for (uint32_t& x : l.nodeData)
            if (x != 0) x += c;
        *layout = l;
    }
    return out;
}

// Gives each name an entity without nodes, in the order given and with duplicates kept; the node,
// target and slot table pointers come out null.
std::vector<uint8_t> MxeWriteClasses(const std::vector<std::string>& classNames) {
    MxeWriterInput input;
    for (const std::string& name : classNames) input.entities.push_back({name, {}});
    return MxeWrite(input);
}
