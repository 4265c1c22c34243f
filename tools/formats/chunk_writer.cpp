/*
 * Builds single chunks as byte vectors and strings them into a stream. The stream writer gathers
 * finished chunks in one buffer and notes where each began; the end chunk is added just to the
 * copy that Finish returns.
 */
#include "tools/formats/chunk_writer.h"

#include <cstring>

#include "framework/chunk/chunk.h"

std::vector<uint8_t> PlMakeChunk(uint32_t tag, const std::vector<uint8_t>& data,
                                 const std::vector<uint8_t>& headerExtra, uint16_t field0,
                                 uint16_t field1) {
    PlChunkHeader h;
    // The tag's highest byte goes first, so its letters read in order in the file whatever the
    // host's byte order.
    h.tag[0] = char(tag >> 24);
    h.tag[1] = char(tag >> 16);
    h.tag[2] = char(tag >> 8);
    h.tag[3] = char(tag);
    h.dataSize = uint32_t(data.size());
    h.headerSize = uint32_t(PL_CHUNK_HEADER_SIZE + headerExtra.size());
    h.field0 = field0;
    h.field1 = field1;
    std::vector<uint8_t> out(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    out.insert(out.end(), headerExtra.begin(), headerExtra.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> PlMakeEndChunk() { return PlMakeChunk(PL_CHUNK_TAG_END, {}); }

PlChunkStreamWriter& PlChunkStreamWriter::Add(const std::vector<uint8_t>& chunk) {
    // Must come before the insert: the size so far is the new chunk's offset.
    m_offsets.push_back(m_bytes.size());
    m_bytes.insert(m_bytes.end(), chunk.begin(), chunk.end());
    return *this;
}

PlChunkStreamWriter& PlChunkStreamWriter::Add(uint32_t tag, const std::vector<uint8_t>& data,
                                              const std::vector<uint8_t>& headerExtra,
                                              uint16_t field0, uint16_t field1) {
    return Add(PlMakeChunk(tag, data, headerExtra, field0, field1));
}

std::vector<uint8_t> PlChunkStreamWriter::Finish() const {
    // Working on a copy leaves the writer open, so more chunks can be added after a Finish.
    std::vector<uint8_t> out = m_bytes;
    const std::vector<uint8_t> end = PlMakeEndChunk();
    out.insert(out.end(), end.begin(), end.end());
    return out;
}
