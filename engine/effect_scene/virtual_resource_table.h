// The virtual resource table: effect resource lists name models, texture
// lists, motions and camera motions by a virtual id, which this table turns
// into a data bank and an item of it.
//
// Id (signed 32-bit decimal code): kind = id / 1000000, class =
// (id mod 1000000) / 10000, number = id mod 10000. Classes: 0 model, 1
// texture list, 2 motion, 3 camera motion.
#pragma once

#include <cstdint>

constexpr int32_t VIRTUAL_RESOURCE_CLASSES = 4;
enum : int32_t {
    VIRTUAL_CLASS_MODEL = 0,
    VIRTUAL_CLASS_TEX_LIST = 1,
    VIRTUAL_CLASS_MOTION = 2,
    VIRTUAL_CLASS_CAMERA = 3,
};

// A bank below 0: the entry names nothing and is never resolved.
struct VirtualResourceEntry {
    int32_t number;
    int32_t bank;
    int32_t item;
};

struct VirtualResourceRow {
    int32_t kind;
    const VirtualResourceEntry* lists[VIRTUAL_RESOURCE_CLASSES];
    int32_t lengths[VIRTUAL_RESOURCE_CLASSES];
};

struct VirtualResourceTable {
    const VirtualResourceRow* rows;
    int32_t rowCount;
};

struct VirtualResourceId {
    int32_t kind;
    int32_t cls;
    int32_t number;
};

// The game's constant table: 15 rows.
const VirtualResourceTable& VirtualResourceTable_Get();

// The id's parts; with a variant not below 0, kind 10 with the number
// variant + 501, + 601, + 701 or + 901 becomes kind 20.
VirtualResourceId VirtualResourceSplit(int32_t id, int32_t variant);
// The first row of the kind, then the first entry of the number in the
// class's list; null when either is missing or the class is outside 0 to 3.
const VirtualResourceEntry* VirtualResourceFind(const VirtualResourceTable& table,
                                                const VirtualResourceId& id);
