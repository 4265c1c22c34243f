// Memory helpers: overlap-safe moves, fills and byte swaps. Counts are bytes
// unless said otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

// Moves n bytes; the regions may overlap.
void PlMemMove(void* dst, const void* src, size_t n);
// Moves n / 4 whole 32-bit words.
void PlMemMove32(void* dst, const void* src, size_t n);
// Moves n / 2 whole 16-bit units.
void PlMemMove16(void* dst, const void* src, size_t n);
// Sets n bytes to the byte value.
void PlMemSet(void* dst, int value, size_t n);
// Fills count 32-bit words / 16-bit units with the value.
void PlMemFill32(void* dst, uint32_t value, size_t count);
void PlMemFill16(void* dst, uint16_t value, size_t count);

uint32_t PlByteSwap32(uint32_t value);
uint16_t PlByteSwap16(uint16_t value);
