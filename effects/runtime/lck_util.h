// Small services of the effect runtime: warning output, random integers,
// memory helpers and byte swaps.
#pragma once

#include <cstddef>
#include <cstdint>

// Formats the message and writes it to the standard error stream, whatever
// the debug level.
void LckWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A random integer from 0 to n - 1 (n at least 1).
uint32_t LckRandInt(uint32_t n);
void LckMemSet(void* dst, int value, size_t n);
// Overlap-safe byte move.
void LckMemMove(void* dst, const void* src, size_t n);
uint32_t LckByteSwap32(uint32_t value);
