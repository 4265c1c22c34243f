/*
 * Implements the small services on the C library, with warnings cut to 67 characters by a fixed
 * buffer and random integers drawn from rand.
 */
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "effects/runtime/lck_util.h"

void LckWarn(const char* format, ...) {
    char text[68];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fputs(text, stderr);
}

uint32_t LckRandInt(uint32_t n) {
    // Also keeps an n of 0 from reaching the modulo.
    if (n <= 1) return 0;
    return uint32_t(std::rand()) % n;
}

void LckMemSet(void* dst, int value, size_t n) { std::memset(dst, value, n); }

void LckMemMove(void* dst, const void* src, size_t n) { std::memmove(dst, src, n); }

uint32_t LckByteSwap32(uint32_t value) { return __builtin_bswap32(value); }
