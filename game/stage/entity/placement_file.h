// Placement files (".mxe"): a header, a data chunk whose payload starts with
// the root record, and an offset-list chunk right after the payload naming
// the payload's pointer words (offsets from the data chunk's start).
//
// Root: +4 node table, +8 entity list, +12 reference table.
// Node table: +8 node entries (16 bytes; +12 the node's data).
// Entity list: +4 count, +8 entity records (32 bytes; +4 class name,
// +12 node index count, +16 node indices).
// Reference table: +8 targets (32 bytes; +8 the address a reference takes),
// +12 slot count, +16 slot list (one offset from the chunk start per slot,
// each slot an 8-byte {target index, 0}; index -1 is no target).
//
// After MxePrepare the pointer words are address words
// (framework/core/address_word.h) and the slots hold address words too.
#pragma once

#include <cstdint>

inline constexpr uint32_t MXE_NODE_ENTRY_BYTES = 16;
inline constexpr uint32_t MXE_ENTITY_RECORD_BYTES = 32;
inline constexpr uint32_t MXE_REFERENCE_TARGET_BYTES = 32;
inline constexpr uint32_t MXE_REFERENCE_SLOT_BYTES = 8;

// Field offsets of the records.
enum : uint32_t {
    MXE_ROOT_NODE_TABLE = 4,
    MXE_ROOT_ENTITY_LIST = 8,
    MXE_ROOT_REFERENCE_TABLE = 12,
    MXE_ROOT_BYTES = 16,
    MXE_NODE_TABLE_ENTRIES = 8,
    MXE_NODE_ENTRY_DATA = 12,
    MXE_ENTITY_LIST_COUNT = 4,
    MXE_ENTITY_LIST_RECORDS = 8,
    MXE_ENTITY_CLASS_NAME = 4,
    MXE_ENTITY_NODE_COUNT = 12,
    MXE_ENTITY_NODE_INDICES = 16,
    MXE_REFERENCE_TABLE_TARGETS = 8,
    MXE_REFERENCE_TABLE_COUNT = 12,
    MXE_REFERENCE_TABLE_SLOTS = 16,
    MXE_REFERENCE_TARGET_ADDRESS = 8,
};

// Checks a whole placement file held in file[0, size), relocates it and
// resolves its references in place. Answers the root record, or null after
// one message naming `name` (header or chunk offsets, payload or offset
// list outside the file, a record, index, count or class name that does not
// lie inside the payload). A refused file must not be used.
uint8_t* MxePrepare(uint8_t* file, uint32_t size, const char* name);

// The end of a prepared file's payload (the root is its start).
const uint8_t* MxePayloadEnd(const uint8_t* file);

// Reads of a prepared file (bytewise: records need no alignment).
uint32_t MxeWord(const uint8_t* record, uint32_t offset);
const uint8_t* MxePointer(const uint8_t* record, uint32_t offset);

// The entity list's count and record i (no check: prepared files only).
uint32_t MxeEntityCount(const uint8_t* root);
const uint8_t* MxeEntityRecord(const uint8_t* root, uint32_t i);
const char* MxeEntityClassName(const uint8_t* record);
// The data of the node named by index n of the record; null when n is not
// below the record's count.
const uint8_t* MxeEntityNode(const uint8_t* root, const uint8_t* record, uint32_t n);
