// Writes chunk archive images ("PLCA", see framework/chunk/chunk_archive.h) in
// their stored form: numbered lists of chunk copies or empty slots, every
// reference an offset from the image start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/object.h"

class PlChunkArchiveWriter : public PlObject {
public:
    PlChunkArchiveWriter();
    ~PlChunkArchiveWriter() override;

    // Appends a copy of the chunk (header size plus data size bytes), or an
    // empty slot for null, at the end of the list, creating lists up to that
    // number as needed. 0 for a chunk whose header size is below 16.
    int AddChunk(uint32_t list, const void* chunk);
    // Keeps a copy of the header data (padded with zeros to a multiple of 4);
    // 0 for null or zero length.
    int SetHeaderData(const void* bytes, uint32_t length);
    // 0 unless n is a non-zero multiple of 4.
    int SetAlignment(uint32_t n);
    // Total image size in bytes.
    uint32_t GetSize() const;
    // Keeps the output buffer and clears it over the total size; 0 when the
    // buffer is null or holds fewer bytes than the image.
    int SetOutput(void* buffer, size_t capacity);
    // Writes the image; 0 when invalid, without lists or without an output,
    // or when chunks added since SetOutput made the image outgrow the buffer.
    int Write();
    // Frees every list, entry, chunk copy and the header data.
    void Clear();

    // The image in a new buffer (empty when Write would refuse).
    std::vector<uint8_t> WriteToVector();

private:
    struct Entry {
        std::vector<uint8_t> chunk;  // empty for an empty slot
        uint32_t offset;
    };
    struct List {
        std::vector<Entry> entries;
        uint32_t arrayOffset;
    };
    // Computes array and chunk offsets; answers the total size.
    uint32_t Layout();

    std::vector<List> m_lists;
    std::vector<uint8_t> m_header;
    uint8_t* m_output = nullptr;
    size_t m_capacity = 0;
    uint32_t m_alignment = 4;
};
