// Chunk data files (amChunkData): small named items kept in one file of the
// boot directory as a sequence of chunks (4-byte tag, 32-bit big-endian
// length, data), shared by several programs.
//
// Every access holds an exclusive lock on "<file>.lock" beside the file for
// its whole duration (finding and rewriting under one hold). Changes are
// written to a fresh temporary file in the same directory, flushed and renamed
// over the file, so a reader sees the old or the new file, never a part.
// Paths of the boot directory ("/tmp/vexaboot/...") live in the state directory.
#pragma once

#include <cstdint>

// Verbosity of the module (0 at start): messages appear at 1 or more.
extern int32_t amChunkDataDebugLevel;

// The caller's buffer and its size; on return the number of bytes delivered
// (with a null data pointer: the chunk's length).
struct AmChunkDataBuffer {
    void* data;
    uint32_t size;
};

// Start of a chunk's tag and the end of its data, limited to the file size.
struct AmChunkDataPosition {
    uint32_t start;
    uint32_t end;
};

int amChunkDataInit();
int amChunkDataExit();

// 0 found; -2 the path is not a regular file (symbolic links are not followed),
// cannot be opened or read; -3 the tag is not in the file; -5 the chunk runs
// past the end of the file or does not fit the buffer (the bytes that fit are
// delivered).
int amChunkDataFind(const char* path, const char* tag, AmChunkDataBuffer* buffer,
                    AmChunkDataPosition* position);
// Find with the buffer; size (in: buffer size, out: bytes delivered) null: search only.
int amChunkDataGet(const char* path, const char* tag, void* buffer, uint32_t* size);
// Replaces the chunk or appends it (data may be null for an empty chunk); 0, -2, -5.
int amChunkDataSet(const char* path, const char* tag, const void* data, uint32_t length);
// Removes the chunk; 0, -3 (absent), -2.
int amChunkDataErase(const char* path, const char* tag);
// Creates the directory part when missing (mode 0755) and the file as an empty
// regular file (mode 0644); -2 on failure.
int amChunkDataCreate(const char* path);
// Deletes the file; -2 on failure.
int amChunkDataRemove(const char* path);
