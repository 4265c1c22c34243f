/*
 * Wraps a copied bank chunk as a resource that is ready once constructed, and finds the payload by
 * reading the header inside the copy.
 */
#include "engine/data_bank/bank_data.h"

#include "framework/chunk/chunk.h"

CBankData::CBankData(const void* chunk, uint32_t size) : HyResource(chunk, size) {
    m_tag = PlMakeTag("DCNT");
    // A failed base keeps its failed state; marking it ready would hide that.
    if (IsFailed()) return;
    SetOwnsInner();
    SetState(HY_RESOURCE_READY);
    SetCountdown(1);
}

CBankData::~CBankData() = default;

void* CBankData::GetData() const {
    auto* copy = static_cast<uint8_t*>(HyResource::GetData());
    if (copy == nullptr) return nullptr;
    return copy + PlChunkReadHeader(copy).headerSize;
}

uint32_t CBankData::GetDataSize() const {
    const void* copy = HyResource::GetData();
    return copy != nullptr ? PlChunkReadHeader(copy).dataSize : 0;
}
