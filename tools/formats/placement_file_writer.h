// Writes placement files (format: game/stage/entity/placement_file.h):
// entities with their class names and node indices, nodes with their data,
// reference targets and slots, and the offset list naming every pointer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MxeWriterEntity {
    std::string className;
    std::vector<uint32_t> nodes;  // indices into the node table
};

struct MxeWriterInput {
    std::vector<MxeWriterEntity> entities;
    std::vector<std::vector<uint8_t>> nodes;  // each node's data (empty: a null data pointer)
    // Reference targets: the node whose data each resolves to (-1: null).
    std::vector<int32_t> targets;
    // Reference slots: the target index of each (-1: no target).
    std::vector<int32_t> references;
};

// File offsets of the written parts, for tests that patch or look inside.
struct MxeWriterLayout {
    uint32_t chunk = 0;  // the data chunk (the base of every pointer)
    uint32_t payload = 0;
    uint32_t payloadSize = 0;
    uint32_t listChunk = 0;
    uint32_t list = 0;
    uint32_t nodeTable = 0, entityList = 0, referenceTable = 0;
    uint32_t nodeEntries = 0, entityRecords = 0, targets = 0, slotList = 0;
    std::vector<uint32_t> slots;       // each reference slot
    std::vector<uint32_t> names;       // each entity's class name
    std::vector<uint32_t> nodeData;    // each node's data (0 for none)
};

std::vector<uint8_t> MxeWrite(const MxeWriterInput& input, MxeWriterLayout* layout = nullptr);

// A file whose entities name the classes, without nodes.
std::vector<uint8_t> MxeWriteClasses(const std::vector<std::string>& classNames);
