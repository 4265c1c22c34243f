/*
 * Gathers files in memory and lays them out as one AFS image: tag, count and table first, then the
 * files on sector boundaries. Offsets, total size and the built image are each worked out afresh
 * from the stored files, so their rounding must change together. Ask for offsets after the last
 * file is added, since a growing table can move the data.
 */
#include "tools/formats/afs_writer.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint64_t kSector = 2048;

uint64_t RoundUp(uint64_t n) { return (n + kSector - 1) / kSector * kSector; }

void Store32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

}  // namespace

uint32_t AfsWriter::AddFile(std::vector<uint8_t> data) {
    m_files.push_back(std::move(data));
    return uint32_t(m_files.size() - 1);
}

uint32_t AfsWriter::AddFile(const void* data, size_t bytes) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    return AddFile(std::vector<uint8_t>(p, p + bytes));
}

uint32_t AfsWriter::GetFileOffset(uint32_t k) const {
    // With 255 files the table ends at 8 + 8 * 255 = 2048 and data starts there; a 256th moves the
    // start to 4096.
    uint64_t at = RoundUp(8 + 8 * uint64_t(m_files.size()));
    for (uint32_t i = 0; i < k && i < m_files.size(); ++i) at += RoundUp(m_files[i].size());
    return uint32_t(at);
}

uint64_t AfsWriter::GetSize() const {
    uint64_t at = RoundUp(8 + 8 * uint64_t(m_files.size()));
    for (const auto& f : m_files) at += RoundUp(f.size());
    return at;
}

std::vector<uint8_t> AfsWriter::Build() const {
    std::vector<uint8_t> out(GetSize(), 0);
    // The fourth byte copied is the literal's closing null.
    std::memcpy(out.data(), "AFS", 4);
    Store32(out.data() + 4, uint32_t(m_files.size()));
    uint64_t at = RoundUp(8 + 8 * uint64_t(m_files.size()));
    for (size_t k = 0; k < m_files.size(); ++k) {
        Store32(out.data() + 8 + 8 * k, uint32_t(at));
        Store32(out.data() + 12 + 8 * k, uint32_t(m_files[k].size()));
        // An empty file takes no sector, so the next one gets the same offset.
        if (!m_files[k].empty()) std::memcpy(out.data() + at, m_files[k].data(), m_files[k].size());
        at += RoundUp(m_files[k].size());
    }
    return out;
}

bool AfsWriter::WriteFile(const std::string& path) const { return AfsWriteBytes(path, Build()); }

bool AfsWriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; it also reports a
    // failed flush.
    if (std::fclose(f) != 0 || !ok) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}
