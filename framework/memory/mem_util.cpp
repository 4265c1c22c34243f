/*
 * Thin wrappers over the C library and compiler builtins for moves, fills and byte swaps.
 */
#include "framework/memory/mem_util.h"

#include <cstring>

void PlMemMove(void* dst, const void* src, size_t n) { std::memmove(dst, src, n); }

// Clearing the low two bits drops a partial last word: n = 10 moves 8 bytes, n = 3 moves none.
void PlMemMove32(void* dst, const void* src, size_t n) { std::memmove(dst, src, n & ~size_t(3)); }

void PlMemMove16(void* dst, const void* src, size_t n) { std::memmove(dst, src, n & ~size_t(1)); }

void PlMemSet(void* dst, int value, size_t n) { std::memset(dst, value, n); }

void PlMemFill32(void* dst, uint32_t value, size_t count) {
    uint8_t* out = static_cast<uint8_t*>(dst);
    // Copying through memcpy lets dst be unaligned for a 32-bit word.
    for (size_t i = 0; i < count; ++i) std::memcpy(out + 4 * i, &value, 4);
}

void PlMemFill16(void* dst, uint16_t value, size_t count) {
    uint8_t* out = static_cast<uint8_t*>(dst);
    for (size_t i = 0; i < count; ++i) std::memcpy(out + 2 * i, &value, 2);
}

uint32_t PlByteSwap32(uint32_t value) { return __builtin_bswap32(value); }

uint16_t PlByteSwap16(uint16_t value) { return __builtin_bswap16(value); }
