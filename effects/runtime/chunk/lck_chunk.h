// The effect data chunk "LBDA" and the effect resource chunk "LBRS" as a data
// bank holds them, checked and fixed up once in place.
//
// Header (little-endian): +0 tag; +4 payload size and +8 header size, whose
// sum is the chunk's size; +12 u16 flags (0x100 once fixed up); +16 version;
// +20 entry count; +24 offset of the "POF0" block. Entries of 8 bytes start
// at +32 ("LBDA": item, item word) or +28 ("LBRS": resource record, key).
// The "POF0" block: +0 "POF0", +8 offset of its offset list from the block
// (framework/chunk/offset_list.h). Fixing up turns every listed word into an
// address word (framework/core/address_word.h).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t LCK_CHUNK_VERSION = 2005080902;
constexpr uint16_t LCK_CHUNK_FIXED = 0x100;
constexpr uint32_t LCK_LBDA_ENTRIES = 32;
constexpr uint32_t LCK_LBRS_ENTRIES = 28;
constexpr uint32_t LCK_CHUNK_ENTRY_BYTES = 8;

// Checks a chunk held in `bytes` bytes and fixes it up once: the chunk, or
// null with a message on the warning output. Everything is checked before
// the first byte changes, so a refused chunk is left exactly as it was. A
// chunk already fixed up comes back unchanged. "LBRS" accepts any version.
void* LckReadLbda(void* chunk, size_t bytes);
void* LckReadLbrs(void* chunk, size_t bytes);

// The offset list's words become address words, or back into offsets from
// the block's start (framework/chunk/offset_list.h): 1, or 0 for a null
// argument or a refused list, the block then unchanged.
int LckApplyPof0(void* block, const void* list, size_t blockBytes, size_t listBytes);
int LckUnapplyPof0(void* block, const void* list, size_t blockBytes, size_t listBytes);

// The entry count; 0 for a null chunk or a wrong tag (fixed up or not).
uint32_t LckLbdaGetCount(const void* chunk);
uint32_t LckLbrsGetCount(const void* chunk);
// The entry count cut to the entries that lie inside the chunk's declared
// size: entries past its end hold nothing. Every user of a read chunk's
// entries counts with these.
uint32_t LckLbdaGetCountInside(const void* chunk);
uint32_t LckLbrsGetCountInside(const void* chunk);
// Effect record i: item pointer i plus the item's word at +8, checked inside
// the chunk. Null for a null chunk, a wrong tag, a chunk not fixed up, i not
// below the count, an entry without item, or an item or record outside.
void* LckLbdaGetItem(void* chunk, uint32_t i);
// Entry i's second word; 0 under the same conditions.
uint32_t LckLbdaGetItemWord(const void* chunk, uint32_t i);
// Entry i's resource record (its first four bytes inside the chunk) and key;
// null or 0 for a null chunk, a wrong tag, a chunk not fixed up or i not
// below the count.
void* LckLbrsGetEntry(void* chunk, uint32_t i);
uint32_t LckLbrsGetKey(const void* chunk, uint32_t i);

// 1 when the chunk is non-null, its tag right and its version 2005080902.
int LckLbdaIsValid(const void* chunk);
int LckLbrsIsValid(const void* chunk);
