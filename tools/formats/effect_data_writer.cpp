/*
 * Flattens each effect's tree of descriptions into one record of bytes with links, then hands the
 * records to the chunk writer, which turns the links into chunk offsets. A parent is put before
 * its children with its counts and pointers still as given; they are patched or linked once the
 * children's offsets are known. Offsets stay relative to the item until the chunk writer reports
 * where each item landed, and only then are they shifted for the layout.
 */
#include "tools/formats/effect_data_writer.h"

#include <cstddef>
#include <cstring>

namespace {

// One effect's item: records appended 4-byte aligned, pointer fields linked.
class EffectItem {
public:
    // The index must be the item's position in the vector given to the chunk writer, because each
    // link names its target record by it.
    explicit EffectItem(uint32_t index) : m_index(index) {}

    // Returns an offset, not an address, since a later call may move the bytes. A null p reserves
    // zeroed space, as for a pointer array.
    uint32_t Put(const void* p, size_t n) {
        const uint32_t at = uint32_t(m_record.bytes.size());
        m_record.bytes.resize(at + (n + 3) / 4 * 4, 0);
        if (p != nullptr && n > 0) std::memcpy(m_record.bytes.data() + at, p, n);
        return at;
    }
    template <typename T>
    uint32_t PutRecord(const T& record) {
        return Put(&record, sizeof record);
    }
    // The word at `field` refers to `target` (both item offsets).
    void Link(uint32_t field, uint32_t target) { m_record.links.push_back({field, m_index, target}); }
    void Count(uint32_t at, uint32_t count) { std::memcpy(m_record.bytes.data() + at, &count, 4); }

    // An array of `targets.size()` pointer words; its offset.
    uint32_t PointerArray(uint32_t field, const std::vector<uint32_t>& targets) {
        // An empty list gets neither an array nor a link, so nothing is listed for the fix-up.
        if (targets.empty()) return 0;
        const uint32_t at = Put(nullptr, 4 * targets.size());
        for (size_t i = 0; i < targets.size(); ++i) Link(at + uint32_t(4 * i), targets[i]);
        Link(field, at);
        return at;
    }

    EffectChunkRecord m_record;

private:
    uint32_t m_index;
};

// count children written behind the record: their count at countAt, an
// array of pointers to them behind pointerAt.
template <typename T, typename Write>
void WriteList(EffectItem& item, uint32_t countAt, uint32_t pointerAt, const std::vector<T>& children,
               Write write) {
    item.Count(countAt, uint32_t(children.size()));
    std::vector<uint32_t> targets;
    // Each write call puts the child and everything below it, so siblings need not be adjacent;
    // the array of pointers, put after the last child, is what keeps them together and in order.
    for (const T& child : children) targets.push_back(write(child));
    item.PointerArray(pointerAt, targets);
}

// Offsets from the item's first byte, gathered in the order the records are put.
struct ItemOffsets {
    std::vector<uint32_t> emitters, nodeNames, leaves, groups, modules, moduleData;
};

uint32_t WriteModule(EffectItem& item, const EffectModuleDesc& m, ItemOffsets& out) {
    const uint32_t at = item.PutRecord(m.record);
    out.modules.push_back(at);
    if (!m.data.empty()) {
        const uint32_t data = item.Put(m.data.data(), m.data.size());
        out.moduleData.push_back(data);
        item.Link(at + offsetof(LckModuleRecord, data), data);
        // The block's links count from its own start, so both ends are moved by where the block
        // landed: with the block at 96, a link from 0 to 40 becomes one from 96 to 136.
        for (const EffectBlockLink& link : m.dataLinks) item.Link(data + link.field, data + link.target);
    }
    return at;
}

// The group's offset is noted before its modules are written, which keeps the layout in
// parent-first order.
uint32_t WriteGroup(EffectItem& item, const EffectGroupDesc& g, ItemOffsets& out) {
    const uint32_t at = item.PutRecord(g.record);
    out.groups.push_back(at);
    WriteList(item, at + offsetof(LckModuleGroup, moduleCount), at + offsetof(LckModuleGroup, modules), g.modules,
              [&](const EffectModuleDesc& m) { return WriteModule(item, m, out); });
    return at;
}

uint32_t WriteLeaf(EffectItem& item, const EffectLeafDesc& l, ItemOffsets& out) {
    const uint32_t at = item.PutRecord(l.record);
    out.leaves.push_back(at);
    for (size_t list = 0; list < 4; ++list) {
        const uint32_t listAt = at + uint32_t(offsetof(LckLeafRecord, lists) + list * sizeof(LckResourceList));
        // The count is the first word of a resource list, so listAt serves as the count's offset
        // as well as the base for the entries pointer.
        WriteList(item, listAt, listAt + offsetof(LckResourceList, entries), l.resourceLists[list],
                  [&](uint32_t index) { return item.Put(&index, 4); });
    }
    WriteList(item, at + offsetof(LckLeafRecord, groupCount), at + offsetof(LckLeafRecord, groups), l.groups,
              [&](const EffectGroupDesc& g) { return WriteGroup(item, g, out); });
    return at;
}

uint32_t WriteEmitter(EffectItem& item, const EffectEmitterDesc& e, ItemOffsets& out) {
    const uint32_t at = item.PutRecord(e.record);
    out.emitters.push_back(at);
    if (e.nodeName.has_value()) {
        // The terminating zero is counted in before padding: a name of 3 characters takes 4 bytes,
        // one of 4 takes 8.
        const uint32_t name = item.Put(e.nodeName->c_str(), e.nodeName->size() + 1);
        out.nodeNames.push_back(name);
        item.Link(at + offsetof(LckEmitterRecord, nodeName), name);
    }
    WriteList(item, at + offsetof(LckEmitterRecord, linkCount), at + offsetof(LckEmitterRecord, links), e.links,
              [&](const LckEmitterLink& link) { return item.PutRecord(link); });
    WriteList(item, at + offsetof(LckEmitterRecord, leafCount), at + offsetof(LckEmitterRecord, leaves), e.leaves,
              [&](const EffectLeafDesc& l) { return WriteLeaf(item, l, out); });
    return at;
}

EffectChunkRecord WriteEffectItem(uint32_t index, const EffectDesc& e, ItemOffsets& out) {
    EffectItem item(index);
    item.m_record.word = e.word;
    item.m_record.present = e.present;
    // Being first puts the effect record at item offset 0, so the item's base in the chunk is also
    // the record's address.
    const uint32_t at = item.PutRecord(e.record);  // first: the item header leads here
    WriteList(item, at + offsetof(LckEffectRecord, timeKeyCount), at + offsetof(LckEffectRecord, timeKeys),
              e.timeKeys, [&](const LckTimeKey& key) { return item.PutRecord(key); });
    WriteList(item, at + offsetof(LckEffectRecord, emitterCount), at + offsetof(LckEffectRecord, emitters),
              e.emitters, [&](const EffectEmitterDesc& em) { return WriteEmitter(item, em, out); });
    return item.m_record;
}

void AppendShifted(std::vector<uint32_t>& to, const std::vector<uint32_t>& from, uint32_t base) {
    for (uint32_t at : from) to.push_back(base + at);
}

}  // namespace

std::vector<uint8_t> WriteEffectData(const std::vector<EffectDesc>& effects, const EffectChunkOptions& options,
                                     EffectDataLayout* layout) {
    std::vector<EffectChunkRecord> items;
    std::vector<ItemOffsets> offsets(effects.size());
    // Items and offsets share the index i, which lets the layout below pair each item's offsets
    // with its base.
    for (size_t i = 0; i < effects.size(); ++i) items.push_back(WriteEffectItem(uint32_t(i), effects[i], offsets[i]));
    EffectChunkLayout chunkLayout;
    std::vector<uint8_t> chunk = WriteEffectChunk("LBDA", items, options, &chunkLayout);
    if (layout != nullptr) {
        *layout = EffectDataLayout{};
        layout->chunk = chunkLayout;
        // When the chunk writer gives up, recordAt stays empty; the second bound then leaves the
        // layout's lists empty too.
        for (size_t i = 0; i < effects.size() && i < chunkLayout.recordAt.size(); ++i) {
            const uint32_t base = chunkLayout.recordAt[i];
            layout->effects.push_back(base);
            AppendShifted(layout->emitters, offsets[i].emitters, base);
            AppendShifted(layout->nodeNames, offsets[i].nodeNames, base);
            AppendShifted(layout->leaves, offsets[i].leaves, base);
            AppendShifted(layout->groups, offsets[i].groups, base);
            AppendShifted(layout->modules, offsets[i].modules, base);
            AppendShifted(layout->moduleData, offsets[i].moduleData, base);
        }
    }
    return chunk;
}

std::vector<uint8_t> WriteEffectResources(const std::vector<EffectResourceDesc>& resources,
                                          const EffectChunkOptions& options, EffectChunkLayout* layout) {
    std::vector<EffectChunkRecord> records;
    for (const EffectResourceDesc& r : resources) {
        EffectChunkRecord record;
        record.word = r.key;
        record.present = r.present;
        record.bytes.assign(LCK_RESOURCE_RECORD_BYTES, 0);
        // A tag shorter than four characters is filled up with zeros, a longer one is cut.
        std::memcpy(record.bytes.data(), r.tag.data(), r.tag.size() < 4 ? r.tag.size() : 4);
        const uint32_t dataOffset = LCK_RESOURCE_RECORD_BYTES;
        // This offset counts from the record's start and is not linked, so unlike the entry's
        // pointer it is not listed for the fix-up.
        std::memcpy(record.bytes.data() + 8, &dataOffset, 4);
        std::memcpy(record.bytes.data() + 12, &r.flags, 2);
        // The data must follow the record directly, because the offset written above is the
        // record's size.
        record.bytes.insert(record.bytes.end(), r.data.begin(), r.data.end());
        records.push_back(std::move(record));
    }
    return WriteEffectChunk("LBRS", records, options, layout);
}
