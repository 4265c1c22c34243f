// Writes AFS archives: "AFS", the file count, an offset and a size per file,
// then the files, each starting on a 2048-byte sector and padded to one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class AfsWriter {
public:
    // Appends a member file; answers its number.
    uint32_t AddFile(std::vector<uint8_t> data);
    uint32_t AddFile(const void* data, size_t bytes);

    uint32_t GetFileCount() const { return uint32_t(m_files.size()); }
    // Byte offset of member k in the archive (valid for k below the count).
    uint32_t GetFileOffset(uint32_t k) const;
    // Total bytes of the archive (a whole number of sectors).
    uint64_t GetSize() const;

    std::vector<uint8_t> Build() const;
    // Writes the archive to a host file; false (nothing left behind) on failure.
    bool WriteFile(const std::string& path) const;

private:
    std::vector<std::vector<uint8_t>> m_files;
};

// Writes bytes to a host file; false on failure.
bool AfsWriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
