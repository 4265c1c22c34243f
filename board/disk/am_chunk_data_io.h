// File steps of amChunkData: paths, the lock, scanning and rewriting.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "board/disk/am_chunk_data.h"

// Prints through the debug output when the module's verbosity is 1 or more.
void AmChunkSay(const char* format, ...) __attribute__((format(printf, 1, 2)));

struct AmChunkPaths {
    std::string file;  // where the file lives on this host
    std::string dir;   // everything before its last '/'
};
// False when the path is null or has no '/'.
bool AmChunkSplitPath(const char* path, AmChunkPaths* out);

// Exclusive lock on "<file>.lock" for the life of the object.
class AmChunkLock {
public:
    explicit AmChunkLock(const AmChunkPaths& paths);
    ~AmChunkLock();
    AmChunkLock(const AmChunkLock&) = delete;
    AmChunkLock& operator=(const AmChunkLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Opens the file for reading without following a symbolic link; -2 unless it
// is a regular file. On success the caller closes fd.
int AmChunkOpen(const std::string& file, int* fd, uint64_t* size);

// Scans an open file for the tag (see amChunkDataFind); position may be null.
// When the tag is absent (-3) and scanEnd is given, it receives the offset where
// the chunks end: the file size for a file made only of whole chunks.
int AmChunkScan(int fd, uint64_t size, const char* tag, AmChunkDataBuffer* buffer,
                AmChunkDataPosition* position, uint64_t* scanEnd = nullptr);

// Writes a new file: the old file's bytes before keepUntil, the chunk (when
// tag is set), the old bytes from resumeAt to its end; through a temporary
// file made with mkstemp in the directory, flushed and renamed over the file.
// sourceFd -1: no old bytes. Answers 0, -1 when the temporary file cannot be
// made, -2 when reading, writing or renaming fails (errno set).
int AmChunkRewrite(const AmChunkPaths& paths, int sourceFd, uint64_t sourceSize, uint64_t keepUntil,
                   uint64_t resumeAt, const char* tag, const void* data, uint32_t length);
