// Where a resource record's data may be read: only inside the resource
// chunk ("LBRS") being bound. The data set opens a scope around the reads.
#pragma once

#include <cstdint>

struct LckResourceRecord;

class LckResourceChunkScope {
public:
    // The chunk's declared size bounds every read (the chunk checked already).
    explicit LckResourceChunkScope(const void* lbrs);
    ~LckResourceChunkScope();
    LckResourceChunkScope(const LckResourceChunkScope&) = delete;
    LckResourceChunkScope& operator=(const LckResourceChunkScope&) = delete;

private:
    const void* m_previous;
};

// The record's data (the record's address plus its data offset) with the
// bytes from there to the chunk's end in *bytes; null (bytes 0) outside a
// scope or when the data does not lie inside the chunk.
uint8_t* LckResourceRecordData(const LckResourceRecord* record, uint32_t* bytes);
