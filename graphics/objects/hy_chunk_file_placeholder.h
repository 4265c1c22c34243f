// Relocation of the object layer's model-library chunk files ("QKIF"), as
// far as the graphics library's data holders need it.
#pragma once

#include <cstddef>

// Relocates a chunk file image in place and returns the address of its first
// chunk's data, or null (with a message, image unchanged) when the header,
// the relocation list, a listed word or its target lies outside the size
// bytes of the image, or a word is listed twice. Listed words become
// self-relative address words (framework/core/address_word.h); a word holding 0
// stays null. Relocate an image once.
void* HyRelocateData(void* file, size_t size);
