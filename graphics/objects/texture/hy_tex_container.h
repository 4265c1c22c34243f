// Texture containers: the tagged chunks around DDS images ("DDS ", "DSCK",
// "PVRT", "GBIX", "DSFN", "PVMH", "DDM ") and the "BTTH" texture-list chunk.
// A chunk is a tag, a 32-bit size and the size bytes; the next chunk starts
// at 8 + (size with its low two bits cleared). Every call takes the byte
// count the caller holds from the given address on and reads nothing past it.
#pragma once

#include <cstdint>

// Four characters in memory order.
bool HyTexTagIs(const void* chunk, uint32_t size, const char tag[5]);

// The DDS image inside a "DDS " (the image itself), "DSCK" (16 bytes after
// the tag) or "PVRT" (8 bytes after the tag) chunk, with the bytes available
// to it in *imageSize; else null, reported as bad texture data.
const uint8_t* HyTexFindDds(const void* chunk, uint32_t size, uint32_t* imageSize);

// Skips "DDM ", "DSFN", "GBIX" and "PVMH" chunks; the first "DSCK" or "PVRT"
// chunk with its extent (8 + size) in *chunkSize; null at any other tag, or
// when a chunk does not fit.
const uint8_t* HyTexFindImageChunk(const void* chunk, uint32_t size, uint32_t* chunkSize);

// The chunk after the one at chunk (size bytes held from chunk on): its
// address and *restSize the bytes held from it; null when the chunk's head
// or its size does not fit.
const uint8_t* HyTexNextChunk(const void* chunk, uint32_t size, uint32_t* restSize);

// The image count of a multi-image header ("PVMH" signed, "DDM " unsigned
// 16-bit at offset 10); -1 when the header does not fit.
int32_t HyTexMultiImageCount(const void* chunk, uint32_t size);

// The entry table of a "BTTH" chunk: entry count and entries; false when
// the chunk is not one or its table does not fit.
bool HyTexListTable(const void* chunk, uint32_t size, uint32_t* count, const uint8_t** entries);
// Entry n of a table (little-endian).
uint32_t HyTexListEntry(const uint8_t* entries, uint32_t n);
