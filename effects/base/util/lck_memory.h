// Memory moves, fills and byte swaps of the runtime: the framework's helpers
// under the runtime's names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/memory/mem_util.h"

// Byte move, correct for overlap in both directions.
inline void LckMemMove(void* dst, const void* src, size_t bytes) { PlMemMove(dst, src, bytes); }
// The same in 16-bit units: moves bytes / 2 half-words.
inline void LckMemMove16(void* dst, const void* src, size_t bytes) { PlMemMove16(dst, src, bytes); }
inline void LckMemSet(void* dst, int byte, size_t bytes) { PlMemSet(dst, byte, bytes); }
// Fill count 16-bit or 32-bit words.
inline void LckMemSet16(void* dst, uint16_t value, size_t count) { PlMemFill16(dst, value, count); }
inline void LckMemSet32(void* dst, uint32_t value, size_t count) { PlMemFill32(dst, value, count); }
inline uint32_t LckByteSwap32(uint32_t value) { return PlByteSwap32(value); }
inline uint16_t LckByteSwap16(uint16_t value) { return PlByteSwap16(value); }
