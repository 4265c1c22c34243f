// The bytes of one movie file: memory as it is, or a file read through the
// kit's sector reader without waiting, a window of bytes held at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AfsFile;

class MovieSource {
public:
    MovieSource() = default;
    ~MovieSource() { Close(); }
    MovieSource(const MovieSource&) = delete;
    MovieSource& operator=(const MovieSource&) = delete;

    void OpenMemory(const uint8_t* data, size_t size);
    // A host file (partitionId < 0) or file fileId of a loaded partition;
    // false when it cannot be opened.
    bool OpenFile(const std::string& path, int32_t partitionId, int32_t fileId);
    void Close();

    // Starts or completes a read while less than a window is held; false
    // when the read failed.
    bool Pump();
    // Bytes held from the read position on.
    const uint8_t* Data() const;
    size_t Size() const;
    // True when no bytes follow those held.
    bool Complete() const;
    // The caller has used n bytes of those held.
    void Consume(size_t n);

private:
    static constexpr size_t kWindow = 512 * 1024;
    static constexpr int32_t kReadSectors = 32;

    const uint8_t* m_memory = nullptr;
    size_t m_memorySize = 0;
    AfsFile* m_file = nullptr;
    uint64_t m_fileSize = 0;
    uint64_t m_readByte = 0;  // next file byte to request
    bool m_reading = false;
    std::vector<uint8_t> m_held;
    size_t m_at = 0;  // first unused byte of m_held (or of the memory)
    std::vector<uint8_t> m_sectors;
};
