// Offset lists: run-length codes naming the 32-bit words of a block that hold
// offsets from the block's start.
//
// Format: a 32-bit length in bytes (including itself, a multiple of 4), then
// codes, each the distance in words from the previous named word (the first
// from the block start):
//   0x40-0x7F  one byte, 6-bit distance
//   0x80-0xBF  two bytes, 14-bit distance (big-endian)
//   0xC0-0xFF  four bytes, 30-bit distance (big-endian)
//   0x00-0x3F  end (0x00 is the padding)
// Decoding stops when the length is used up or at an end byte.
#pragma once

#include <cstddef>
#include <cstdint>

// Largest distance (in words) each code length can hold.
constexpr uint32_t PL_OFFSET_LIST_MAX_DISTANCE = 0x3FFFFFFF;

// Decodes a list held in listBytes bytes, calling visit(byte offset of the
// word) for each named word in order. Answers false, with an error message
// naming `who`, for a length outside the list, a code cut off by the length
// or a word named twice; visit is not called past the fault. A visit that
// answers false stops the walk (result false).
template <class Visit>
bool PlOffsetListDecode(const void* list, size_t listBytes, const char* who, Visit visit);

// Turns every word the list names into an address word pointing at block +
// its stored offset (framework/core/address_word.h; 0 stays null). The whole list
// is checked first: a named word outside the block, or an offset outside it,
// refuses the list with a message and changes nothing. 1, or 0 for a null
// argument or a refused list.
int PlApplyOffsetList(void* block, const void* list, size_t blockBytes, size_t listBytes);
// Turns the named address words back into offsets from the block's start,
// with the same checks.
int PlUnapplyOffsetList(void* block, const void* list, size_t blockBytes, size_t listBytes);

#include "framework/chunk/offset_list_decode.h"
