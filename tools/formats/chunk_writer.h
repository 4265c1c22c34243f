// Writes chunks and chunk streams (header: tag, data size, header size,
// two 16-bit fields; then further header bytes and the data; a stream ends
// with the "EOFC" end chunk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One chunk. `tag` is a PlChunkTag constant; `headerExtra` follows the
// 16-byte header (header size = 16 + its length).
std::vector<uint8_t> PlMakeChunk(uint32_t tag, const std::vector<uint8_t>& data,
                                 const std::vector<uint8_t>& headerExtra = {},
                                 uint16_t field0 = 0, uint16_t field1 = 0);

// The 16-byte end chunk.
std::vector<uint8_t> PlMakeEndChunk();

// Builds a stream chunk by chunk.
class PlChunkStreamWriter {
public:
    // Appends a chunk made by PlMakeChunk (or any bytes, for broken fixtures).
    PlChunkStreamWriter& Add(const std::vector<uint8_t>& chunk);
    PlChunkStreamWriter& Add(uint32_t tag, const std::vector<uint8_t>& data,
                             const std::vector<uint8_t>& headerExtra = {}, uint16_t field0 = 0,
                             uint16_t field1 = 0);
    // The stream so far followed by the end chunk.
    std::vector<uint8_t> Finish() const;
    // Offset of chunk i in the stream.
    size_t GetOffset(size_t i) const { return m_offsets.at(i); }

private:
    std::vector<uint8_t> m_bytes;
    std::vector<size_t> m_offsets;
};
