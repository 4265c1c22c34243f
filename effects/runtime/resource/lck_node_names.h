// The node-name table of a model file (chunk "QKQV"): {search kind (0
// linear, 1 sorted by name), count, address word of the entries}, each entry
// {node index, address word of a C string}.
#pragma once

#include <cstdint>

struct LckNodeNameEntry {
    uint32_t node;
    uint32_t name;  // address word
};

struct LckNodeNames {
    uint32_t kind;
    uint32_t count;
    uint32_t entries;  // address word
};
static_assert(sizeof(LckNodeNames) == 12 && sizeof(LckNodeNameEntry) == 8);

// 1 when the fixed-up table, its entries and every name (with its ending
// zero) lie in [begin, end) and every node index is below nodeCount.
int LckNodeNamesCheck(const LckNodeNames* table, const void* begin, const void* end,
                      int32_t nodeCount);
// The node index of name, or -1: halving for kind 1, else linear.
int32_t LckNodeNamesFind(const LckNodeNames* table, const char* name);
