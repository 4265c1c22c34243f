// Relocation tables: a 32-bit count N, then N 32-bit offsets from a block's
// start, each naming a word of the block that holds an offset from the same
// start and becomes an address word (framework/core/address_word.h).
#pragma once

#include <cstdint>
#include <vector>

// Checks the table at tableOffset of a block of `size` bytes: the table
// inside the block, every named word inside it and named once, every stored
// offset at most `size`. A failure is printed naming `who`; true when sound,
// with the named word offsets in table order in *offsets when given.
bool PlOffsetTableCheck(const void* block, uint32_t size, uint32_t tableOffset, const char* who,
                        std::vector<uint32_t>* offsets = nullptr);
// Checks the table, then relocates every named word; a refused table changes
// nothing. True when applied.
bool PlOffsetTableApply(void* block, uint32_t size, uint32_t tableOffset, const char* who);
// Relocates by the table whose offset *tableWord (a word of the block)
// holds, sets that word to 0 (the relocated form), then runs check over the
// relocated block. When the table or check refuses, the block's bytes are
// those it had before the call. True when relocated and accepted.
bool PlOffsetTableApplyChecked(void* block, uint32_t size, uint32_t* tableWord, const char* who,
                               int (*check)(const void* block, uint32_t size));
