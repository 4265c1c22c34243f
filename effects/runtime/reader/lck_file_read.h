// Whole-file reads of the runtime's loaders: a directory and a file name
// joined into a bounded path, the file read into a malloc'd block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Paths hold at most this many characters.
constexpr size_t LCK_PATH_MAX = 256;
// Directory buffers hold at most this many characters.
constexpr size_t LCK_DIR_MAX = 287;

// Copies a directory string into a buffer of LCK_DIR_MAX + 1 bytes: 1, or 0
// with the buffer unchanged for a null or longer one.
int LckCopyDir(char* buffer, const char* path);
// out (LCK_PATH_MAX + 1 bytes) = dir + name: 1, or 0 when the path would be
// longer (nothing is cut).
int LckJoinPath(char* out, const char* dir, const char* name);

// The rest of an open file from its start read into a malloc'd block (one
// spare zero byte after it): the block and its size, or null on a read
// error or a file of 4 GiB or more. The file stays open.
void* LckReadOpenFile(FILE* file, uint32_t* size);
