// Debug messages of the board library modules. Each module keeps its own
// verbosity gate and variadic entry point and hands the arguments here.
#pragma once

#include <cstdarg>
#include <cstddef>

// Formats into a buffer of size bytes (at most 1024; a longer text is cut at
// size - 1 characters) and prints the prefix and the text as one message.
void AmLogV(const char* prefix, size_t size, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
