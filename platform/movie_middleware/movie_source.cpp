/*
 * Holds the unread bytes of one movie, taken from memory or read from a file in whole sectors. For
 * a file, Pump takes in a finished read and asks for the next, with one request under way at a
 * time; the caller looks at Data and Size and gives bytes back through Consume. A pointer from
 * Data lasts only until the next Pump or Close.
 */
#include "platform/movie_middleware/movie_source.h"

#include <algorithm>

#include "framework/file/afs_reader.h"

void MovieSource::OpenMemory(const uint8_t* data, size_t size) {
    Close();
    m_memory = data;
    // Null counts as empty, because Data and Size then fall back to m_held.
    m_memorySize = data != nullptr ? size : 0;
}

bool MovieSource::OpenFile(const std::string& path, int32_t partitionId, int32_t fileId) {
    Close();
    m_file = partitionId < 0 ? AfsFileOpenByName(path.c_str(), 0) : AfsFileOpenById(partitionId, fileId);
    if (m_file == nullptr) return false;
    const int64_t size = adxf_GetFsizeByte64(m_file);
    m_fileSize = size > 0 ? uint64_t(size) : 0;
    m_sectors.resize(size_t(kReadSectors) * AFS_SECTOR_SIZE);
    return true;
}

void MovieSource::Close() {
    if (m_file != nullptr) AfsFileClose(m_file);
    m_file = nullptr;
    m_memory = nullptr;
    m_memorySize = 0;
    m_fileSize = m_readByte = 0;
    m_reading = false;
    m_held.clear();
    m_at = 0;
}

bool MovieSource::Pump() {
    if (m_file == nullptr) return true;
    if (m_reading) {
        const int32_t status = AfsFileGetStatus(m_file);
        if (status == AFS_STAT_READING) return true;
        m_reading = false;
        if (status == AFS_STAT_ERROR) return false;
        const uint64_t got = uint64_t(std::max(0, AfsFileGetNumReadSectors(m_file))) * AFS_SECTOR_SIZE;
        // The last sector is read whole, but only the file's own bytes are kept.
        const uint64_t bytes = std::min<uint64_t>(got, m_fileSize - m_readByte);
        if (bytes == 0) return false;  // no progress: the file is shorter than it said
        if (m_at > 0) {
            m_held.erase(m_held.begin(), m_held.begin() + std::ptrdiff_t(m_at));
            m_at = 0;
        }
        m_held.insert(m_held.end(), m_sectors.data(), m_sectors.data() + bytes);
        m_readByte += bytes;
    }
    if (m_readByte >= m_fileSize || m_held.size() - m_at >= kWindow) return true;
    // m_readByte is a whole number of sectors here: only the read that reaches the file's end can
    // add a part of one.
    adxf_Seek(m_file, int32_t(m_readByte / AFS_SECTOR_SIZE), 0);
    const uint64_t left = (m_fileSize - m_readByte + AFS_SECTOR_SIZE - 1) / AFS_SECTOR_SIZE;
    const int32_t asked = AfsFileRead(m_file, int32_t(std::min<uint64_t>(left, kReadSectors)), m_sectors.data());
    if (asked <= 0) return false;
    m_reading = true;
    return true;
}

const uint8_t* MovieSource::Data() const {
    if (m_memory != nullptr) return m_memory + m_at;
    return m_held.data() + m_at;
}

size_t MovieSource::Size() const {
    if (m_memory != nullptr) return m_memorySize - m_at;
    return m_held.size() - m_at;
}

bool MovieSource::Complete() const { return m_file == nullptr || (m_readByte >= m_fileSize && !m_reading); }

void MovieSource::Consume(size_t n) { m_at += std::min(n, Size()); }
