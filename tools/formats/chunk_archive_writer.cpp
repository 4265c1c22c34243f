/*
 * Builds a chunk archive from copies of chunks held in numbered lists. Layout assigns each list
 * and chunk its offset, and both the size query and Write rely on it, so the space reserved and
 * the bytes written agree. The caller adds chunks, sets an output buffer and then writes;
 * WriteToVector does the last two steps with a buffer of its own.
 */
#include "tools/formats/chunk_archive_writer.h"

#include <cstring>

#include "framework/chunk/chunk.h"
#include "framework/chunk/chunk_archive.h"

namespace {

constexpr uint32_t kMaxLists = 0x10000;

// Rounds up to a multiple of a: 52 becomes 64 for an alignment of 16.
uint32_t Align(uint64_t n, uint32_t a) { return uint32_t((n + a - 1) / a * a); }

void ArchiveStore32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

PlChunkArchiveWriter::PlChunkArchiveWriter() { m_tag = PlMakeTag("CAWR"); }

PlChunkArchiveWriter::~PlChunkArchiveWriter() { Clear(); }

// A null chunk makes an empty slot. Otherwise the length is taken from the chunk's own header and
// that many bytes are copied, so the source must hold them all but is not needed afterwards.
int PlChunkArchiveWriter::AddChunk(uint32_t list, const void* chunk) {
    if (list >= kMaxLists) return 0;
    Entry e{{}, 0};
    if (chunk != nullptr) {
        const PlChunkHeader h = PlChunkReadHeader(chunk);
        if (h.headerSize < PL_CHUNK_HEADER_SIZE) return 0;
        const uint8_t* p = static_cast<const uint8_t*>(chunk);
        e.chunk.assign(p, p + PlChunkSize(chunk));
    }
    if (m_lists.size() <= list) m_lists.resize(list + 1, List{{}, 0});
    m_lists[list].entries.push_back(std::move(e));
    return 1;
}

int PlChunkArchiveWriter::SetHeaderData(const void* bytes, uint32_t length) {
    if (bytes == nullptr || length == 0) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    m_header.assign(p, p + length);
    // Padded with zeros to a multiple of 4, so 5 bytes take 8 and the words that follow stay
    // aligned.
    m_header.resize(Align(length, 4), 0);
    return 1;
}

int PlChunkArchiveWriter::SetAlignment(uint32_t n) {
    if (n == 0 || n % 4 != 0) return 0;
    m_alignment = n;
    return 1;
}

// The order is archive header, optional header data, 8 bytes, a pair per list, the entry words,
// the chunks and an end chunk. One list with a 116-byte chunk and two empty slots, at alignment 16
// and without header data, has its entries at 32 and its chunk at 48; that ends at 164, is rounded
// to 176, and the total is 192.
uint32_t PlChunkArchiveWriter::Layout() {
    const uint64_t lists = m_lists.size();
    const uint64_t pairsEnd = m_header.size() + 24 + 8 * lists;
    uint64_t entries = 0;
    for (List& l : m_lists) {
        l.arrayOffset = l.entries.empty() ? 0 : uint32_t(pairsEnd + 4 * entries);
        entries += l.entries.size();
    }
    uint64_t at = Align(pairsEnd + 4 * entries, m_alignment);
    for (List& l : m_lists) {
        for (Entry& e : l.entries) {
            if (e.chunk.empty()) {
                // Offset 0 marks an empty slot; no chunk can have it, as the archive header lies
                // there.
                e.offset = 0;
                continue;
            }
            e.offset = uint32_t(at);
            at = Align(at + e.chunk.size(), m_alignment);
        }
    }
    return uint32_t(at + PL_CHUNK_HEADER_SIZE);
}

uint32_t PlChunkArchiveWriter::GetSize() const {
    // Layout stores offsets in the lists, hence the cast; they are derived values that each call
    // computes again.
    return const_cast<PlChunkArchiveWriter*>(this)->Layout();
}

int PlChunkArchiveWriter::SetOutput(void* buffer, size_t capacity) {
    if (buffer == nullptr || capacity < GetSize()) return 0;
    m_output = static_cast<uint8_t*>(buffer);
    m_capacity = capacity;
    std::memset(m_output, 0, GetSize());
    return 1;
}

int PlChunkArchiveWriter::Write() {
    if (IsFailed() || m_lists.empty() || m_output == nullptr) return 0;
    const uint32_t total = Layout();
    // Checked again because chunks may have been added since SetOutput.
    if (total > m_capacity) return 0;
    const uint32_t h = uint32_t(PL_CHUNK_HEADER_SIZE + m_header.size());
    uint8_t* out = m_output;
    // Clears the padding between chunks and the word after the list count, which is not written
    // below.
    std::memset(out, 0, total);
    PlChunkHeader head = {{'P', 'L', 'C', 'A'}, total - h - PL_CHUNK_HEADER_SIZE, h, 0, 0};
    std::memcpy(out, &head, sizeof head);
    if (!m_header.empty()) std::memcpy(out + PL_CHUNK_HEADER_SIZE, m_header.data(), m_header.size());
    ArchiveStore32(out + h, uint32_t(m_lists.size()));
    // Runs on through all lists without a reset, which matches the array offsets Layout gave out
    // in the same order.
    uint8_t* entry = out + h + 8 + 8 * m_lists.size();
    for (size_t i = 0; i < m_lists.size(); ++i) {
        const List& l = m_lists[i];
        ArchiveStore32(out + h + 8 + 8 * i, l.arrayOffset);
        ArchiveStore32(out + h + 12 + 8 * i, uint32_t(l.entries.size()));
        for (const Entry& e : l.entries) {
            ArchiveStore32(entry, e.offset);
            entry += 4;
            if (!e.chunk.empty()) std::memcpy(out + e.offset, e.chunk.data(), e.chunk.size());
        }
    }
    PlChunkWriteEnd(out + total - PL_CHUNK_HEADER_SIZE);
    return 1;
}

// Drops chunks and header data, but keeps the alignment and the output buffer.
void PlChunkArchiveWriter::Clear() {
    m_lists.clear();
    m_header.clear();
}

std::vector<uint8_t> PlChunkArchiveWriter::WriteToVector() {
    std::vector<uint8_t> image(GetSize());
    uint8_t* const saved = m_output;
    const size_t savedCapacity = m_capacity;
    if (!SetOutput(image.data(), image.size()) || !Write()) image.clear();
    // The caller's own output buffer is put back on success and failure alike, so the writer keeps
    // no pointer into the returned vector.
    m_output = saved;
    m_capacity = savedCapacity;
    return image;
}
