// Writes effect data ("LBDA") and effect resource ("LBRS") chunks from a
// description, over the effect chunk writer. Each effect becomes one item:
// its effect record followed by everything below it (time keys, emitters,
// links, node names, leaves, resource lists, module groups, module records
// and their parameter blocks), every pointer listed for the fix-up. Counts
// and pointer fields of the records given are filled in by the writer; the
// other fields are written as given.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "effects/runtime/data/lck_effect_records.h"
#include "tools/formats/effect_chunk_writer.h"

// A pointer word inside a parameter block: the word at byte `field` of the
// block refers to byte `target` of the same block (a key list, say).
struct EffectBlockLink {
    uint32_t field;
    uint32_t target;
};

struct EffectModuleDesc {
    LckModuleRecord record{};
    std::vector<uint8_t> data;  // the parameter block; empty: data pointer 0
    std::vector<EffectBlockLink> dataLinks;
};

struct EffectGroupDesc {
    LckModuleGroup record{};
    std::vector<EffectModuleDesc> modules;
};

struct EffectLeafDesc {
    LckLeafRecord record{};
    std::array<std::vector<uint32_t>, 4> resourceLists;  // resource-table indices
    std::vector<EffectGroupDesc> groups;
};

struct EffectEmitterDesc {
    LckEmitterRecord record{};
    std::optional<std::string> nodeName;
    std::vector<LckEmitterLink> links;
    std::vector<EffectLeafDesc> leaves;
};

struct EffectDesc {
    LckEffectRecord record{};
    std::vector<LckTimeKey> timeKeys;
    std::vector<EffectEmitterDesc> emitters;
    uint32_t word = 0;     // the entry's item word
    bool present = true;   // false: the entry has no item
};

// Where the records went: byte offsets from the chunk's start, in writing
// order (effect by effect, depth first).
struct EffectDataLayout {
    EffectChunkLayout chunk;
    std::vector<uint32_t> effects, emitters, nodeNames, leaves, groups, modules, moduleData;
};

std::vector<uint8_t> WriteEffectData(const std::vector<EffectDesc>& effects,
                                     const EffectChunkOptions& options = {},
                                     EffectDataLayout* layout = nullptr);

// One "LBRS" entry: its record {tag, 0, data offset 16, flags, 0, data}, or
// none; and its key.
struct EffectResourceDesc {
    std::string tag;  // four characters, first character first
    uint16_t flags = 0;
    std::vector<uint8_t> data;
    uint32_t key = 0;
    bool present = true;
};

std::vector<uint8_t> WriteEffectResources(const std::vector<EffectResourceDesc>& resources,
                                          const EffectChunkOptions& options = {},
                                          EffectChunkLayout* layout = nullptr);
