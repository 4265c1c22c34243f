// Positioned whole-range reads and synced writes on fixed-size image files.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

// Reads n bytes at the offset, retrying on EINTR and short reads: the count
// read (less than n only where the file ends), or -1 on an error.
ssize_t PlatformPreadAll(int fd, uint8_t* p, size_t n, off_t at);

// Writes n bytes at the offset, retrying on EINTR and short writes, then
// fdatasyncs: false when any step fails.
bool PlatformPwriteAllSync(int fd, const uint8_t* p, size_t n, off_t at);
