/*
 * Resolves a record's data offset to a pointer and a byte count, bounded by the chunk that the
 * innermost live scope has set. Each scope keeps the previous chunk and puts it back when
 * destroyed, so nested scopes must end in reverse order.
 */
#include "effects/runtime/resource/lck_resource_data.h"

#include "effects/runtime/data/lck_data_layout.h"
#include "effects/runtime/data/lck_effect_records.h"

namespace {

const void* g_resourceChunk = nullptr;

}  // namespace

LckResourceChunkScope::LckResourceChunkScope(const void* lbrs) : m_previous(g_resourceChunk) {
    g_resourceChunk = lbrs;
}

LckResourceChunkScope::~LckResourceChunkScope() { g_resourceChunk = m_previous; }

uint8_t* LckResourceRecordData(const LckResourceRecord* record, uint32_t* bytes) {
    *bytes = 0;
    if (record == nullptr || g_resourceChunk == nullptr) return nullptr;
    // The whole record must fit in the chunk before its dataOffset may be read.
    if (LckDataBytesAfter(g_resourceChunk, record) < LCK_RESOURCE_RECORD_BYTES) return nullptr;
    const uint32_t room = LckDataBytesAfter(g_resourceChunk, record);
    if (record->dataOffset >= room) return nullptr;
    // Inside the chunk: the offset is below the bytes after the record.
    auto* data = reinterpret_cast<uint8_t*>(const_cast<LckResourceRecord*>(record)) + record->dataOffset;
    *bytes = LckDataBytesAfter(g_resourceChunk, data);
    return *bytes == 0 ? nullptr : data;
}
