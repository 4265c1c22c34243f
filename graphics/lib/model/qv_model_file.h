// Loading model files: checks a model-library chunk file ("QKIF" header,
// chunks up to "QEND", pointer-relocation list), relocates it in place and
// checks the model record of its first "QKOB" chunk before anyone reads it.
//
// File header: +0 "QKIF", +4 bytes of the header after its first 8, +8 chunk
// count (signed), +12 offset of the first chunk (the chunk area), +20 offset
// of the relocation list. Chunk: {tag, bytes after the 8-byte head, offset of
// its data from the chunk area}; the next chunk follows at chunk + 8 + bytes.
// Relocation list: +8 entry count (signed), entries from +16: offsets from
// the chunk area (low two bits ignored) of 32-bit words that hold offsets
// from the chunk area (0: none).
#pragma once

#include <cstddef>

#include "graphics/lib/model/qv_object.h"

// Checks the file framing and the relocation list (every listed word and its
// target inside the image, no word listed twice, none inside the file
// header, the list or a chunk head), relocates every listed word into an
// address word, then checks the model (qvModelCheck). Answers the model, or
// null with a message and the image unchanged. The image must be 4-byte
// aligned. Load an image once.
QvObject* qvModelFileLoad(void* image, size_t size);

// Turns the words relocated by qvModelFileLoad back into their file form:
// a loaded image that nothing has changed since becomes its file bytes
// again. 1, or 0 with a message when the header or the list is broken.
int qvModelFileUnload(void* image, size_t size);

// Checks a relocated model whose records lie in [begin, end): every count
// against the records present, every address word against the range and
// the record's alignment, every index (parents and tree links of nodes,
// palette slots, bone indices, mesh references, primitive and tuple
// indices) against what it indexes. 1, or 0 with a message naming `who`
// and the first fault.
int qvModelCheck(const QvObject* model, const void* begin, const void* end, const char* who);

// The length of a model-library chunk file: its chunks walked from the file
// header (itself a chunk) up to and including the 16-byte end chunk
// "QEND". 0 when the data does not begin with "QKIF", or the walk leaves
// the size bytes or finds no end chunk.
size_t qvModelFileLength(const void* image, size_t size);
