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
// from the chunk area (0: none). Header word 16 is the fix-up mark: the
// writer leaves it 0, the fix-up sets it, un-relocation clears it again, so
// a copy is fixed up at most once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/lib/model/qv_object.h"

// One chunk met by the walk: its tag (four characters in file order), its
// head, its data (null for the end chunk "QEND"), the end of the copy, and
// the end of the chunk's own bytes (its head's 8 bytes and the byte count
// the head gives, cut at the end of the copy): a count in a chunk's data
// sizes nothing beyond the entries between its data and this end.
struct QvChunk {
    uint32_t tag;
    uint8_t* head;
    uint8_t* data;
    uint8_t* end;
    uint8_t* chunkEnd;
};
// Answers non-zero to go on walking.
using QvChunkVisit = int (*)(const QvChunk* chunk, void* context);

// Checks the framing of a file copy (header, every chunk head and data
// offset, the relocation list: every listed word and its target inside the
// copy, no word listed twice, none inside the header, the list or a chunk
// head), relocates every listed word into an address word and marks the
// copy fixed up. 1, or 0 with a message naming `who` and the copy
// unchanged; a copy that carries the mark already, or any other non-zero
// value in the mark word, is refused.
int qvChunkFileFixUp(void* image, size_t size, const char* who);
// 1 when the copy carries the fix-up mark.
int qvChunkFileIsFixedUp(const void* image, size_t size);
// Walks the chunks from the first: stops at the end chunk (which is
// visited), after the chunk count (0 or less: nothing is visited), or when
// visit answers 0. Every visited head and data offset lies inside the copy.
// 1, or 0 with a message when the header is not a chunk file's or the walk
// leaves the copy before it ends.
int qvChunkFileWalk(void* image, size_t size, const char* who, QvChunkVisit visit, void* context);
// The checked model of the first "QKOB" chunk of a fixed-up copy (qvModelCheck);
// null with a message when there is none or it is broken.
QvObject* qvChunkFileModel(void* image, size_t size, const char* who);

// Fixes the copy up (qvChunkFileFixUp), then checks the model of its first
// "QKOB" chunk (qvChunkFileModel). Answers the model, or null with a
// message and the image unchanged. The image must be 4-byte aligned.
QvObject* qvModelFileLoad(void* image, size_t size);

// Turns the words relocated by qvModelFileLoad back into their file form:
// a loaded image that nothing has changed since becomes its file bytes
// again. 1, or 0 with a message when the header or the list is broken or
// the copy was not fixed up.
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
