// Whole-file reads and crash-safe whole-file writes for the board stand-ins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writes the bytes to a temporary file beside the path (made with mkstemp,
// mode 0644), fsyncs it, renames it over the path and fsyncs the directory:
// after a crash the file holds either the old or the new content. On failure
// errno holds the reason of the step that failed.
bool PlatformWriteFileAtomic(const std::string& path, const void* data, size_t size);

// Reads a whole file; false when it cannot be opened or read.
bool PlatformReadFile(const std::string& path, std::vector<uint8_t>& out);
