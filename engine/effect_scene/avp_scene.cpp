/*
 * Loads an effect scene from a pair of chunks and tears it down again. Each load path starts with
 * Clear, checks the sizes of both chunks, then meets in LoadCopies, which copies them, builds the
 * data set on the copies, resolves virtual resources and makes the instances. Every later stage
 * points into an earlier one, so Clear works backwards: instances, resources, data set, copies. A
 * failed load ends with the scene empty, and m_loaded is set only once everything else is in
 * place.
 */
#include "engine/effect_scene/avp_scene.h"

#include <cstring>

#include "effects/base/heap/lck_heap.h"
#include "effects/runtime/data/lck_data_set.h"
#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/avp_bank_resources.h"
#include "engine/scene_resources/effect_modules.h"
#include "framework/chunk/chunk.h"
#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "graphics/objects/resource/hy_resource.h"

namespace {

// PlHeapFree in FreeCopies is given the same tag as the allocation in AvpCopy.
constexpr uint32_t kCopyTag = PlMakeTag("AVPD");

// The whole chunk's bytes (header size plus payload size) when they lie in
// `held` bytes; 0 otherwise.
uint32_t AvpChunkBytes(const void* chunk, size_t held) {
    if (chunk == nullptr || held < PL_CHUNK_HEADER_SIZE) return 0;
    const PlChunkHeader h = PlChunkReadHeader(chunk);
    // The sum is taken in 64 bits because 32 would wrap: a header size of 16 with a payload of
    // 0xFFFFFFF8 would come out as 8. Here it is 4294967304 and fails the UINT32_MAX test, which
    // matters when the held size is SIZE_MAX.
    const uint64_t whole = uint64_t(h.headerSize) + h.dataSize;
    if (h.headerSize < PL_CHUNK_HEADER_SIZE || whole > held || whole > UINT32_MAX) return 0;
    return uint32_t(whole);
}

void* AvpCopy(const void* chunk, uint32_t bytes) {
    void* copy = PlHeapAlloc(bytes, kCopyTag);
    if (copy != nullptr) std::memcpy(copy, chunk, bytes);
    return copy;
}

// An item's whole chunk from its private copy, after checking the item's
// kind and the chunk's sizes against the item's payload size; null with a
// message otherwise.
const void* AvpBankChunk(int32_t bank, int32_t item, uint32_t kind, uint32_t* bytes) {
    const HyResource* object = DataBank_GetItem(bank, item);
    const void* chunk = object != nullptr ? object->GetData() : nullptr;
    if (chunk == nullptr || DataBank_GetItemKind(bank, item) != kind) {
        PlErrorPrintf("[CAvpDiamante] bank %d item %d is no effect %s", bank, item,
                      kind == DATA_BANK_KIND_LBDA ? "data" : "resource list");
        return nullptr;
    }
    // The item's size counts the payload alone, so the header is added to get the bytes held. A
    // payload of 100 behind a header of 16 must give a chunk of 116.
    const uint32_t payload = DataBank_GetItemSize(bank, item);
    const PlChunkHeader h = PlChunkReadHeader(chunk);
    *bytes = AvpChunkBytes(chunk, size_t(payload) + h.headerSize);
    if (h.dataSize != payload || *bytes == 0) {
        PlErrorPrintf("[CAvpDiamante] bank %d item %d: chunk sizes disagree with the item", bank, item);
        return nullptr;
    }
    return chunk;
}

}  // namespace

// Whether the scene makes instances is fixed here for its whole life; without them the per-frame
// calls do nothing.
CAvpDiamante::CAvpDiamante(int32_t createInstances) : m_createInstances(createInstances) {
    for (uint32_t& tag : m_tags) tag = AvpClassTag(0);
    m_registry = EffectModules_Get();
}

CAvpDiamante::~CAvpDiamante() { Clear(); }

int32_t CAvpDiamante::Load(const void* data, const void* resources, int32_t variant) {
    // With SIZE_MAX as the length, the sizes in the chunk headers are taken at their word, so the
    // caller must pass whole chunks.
    return Load(data, SIZE_MAX, resources, SIZE_MAX, variant);
}

int32_t CAvpDiamante::Load(const void* data, size_t dataBytes, const void* resources, size_t resourceBytes,
                           int32_t variant) {
    // Clear runs before the arguments are looked at, so even a refused load drops the previous
    // scene, and the chunks must not lie in this scene's own copies.
    Clear();
    const uint32_t dataSize = AvpChunkBytes(data, dataBytes);
    const uint32_t resourceSize = AvpChunkBytes(resources, resourceBytes);
    if (dataSize == 0 || resourceSize == 0) {
        PlErrorPrintf("[CAvpDiamante] effect chunk sizes run past their data");
        return 0;
    }
    return LoadCopies(data, dataSize, resources, resourceSize, -1, -1, variant);
}

int32_t CAvpDiamante::LoadFromBank(int32_t bank, int32_t dataItem, int32_t resourceItem, int32_t variant) {
    Clear();
    // The result is not tested: AvpBankChunk refuses an item that yields no data and prints the
    // message.
    if (bank >= 0) AvpLoadBankNow(bank, "int CAvpDiamante::LoadFromBank(int, int, int, int)");
    uint32_t dataSize = 0, resourceSize = 0;
    const void* data = AvpBankChunk(bank, dataItem, DATA_BANK_KIND_LBDA, &dataSize);
    // The second chunk is looked up only when the first passed, so a failure prints one message.
    const void* resources = data != nullptr ? AvpBankChunk(bank, resourceItem, DATA_BANK_KIND_LBRS, &resourceSize)
                                            : nullptr;
    if (resources == nullptr) return 0;
    return LoadCopies(data, dataSize, resources, resourceSize, bank, dataItem, variant);
}

// Expects an empty scene, which both callers ensure with Clear. If either copy fails, m_dataSet
// stays null and the refusal below handles it, with Clear freeing the copy that did succeed.
int32_t CAvpDiamante::LoadCopies(const void* data, uint32_t dataSize, const void* resources,
                                 uint32_t resourceSize, int32_t userA, int32_t userB, int32_t variant) {
    m_dataCopy = AvpCopy(data, dataSize);
    m_resourceCopy = AvpCopy(resources, resourceSize);
    LckHeapSetCurrent(LckRuntimeHeapGet());
    if (m_dataCopy != nullptr && m_resourceCopy != nullptr) {
        m_dataSet = new LckDataSet(m_dataCopy, dataSize, userA, userB);
    }
    // The order matters: each test needs the one before it to have passed, and binding the
    // resource list must precede the failure check.
    if (m_dataSet == nullptr || m_dataSet->GetChunk() == nullptr ||
        m_dataSet->BindResources(m_resourceCopy, resourceSize) == 0 || m_dataSet->IsFailed()) {
        PlErrorPrintf("[CAvpDiamante] effect data refused");
        Clear();
        return 0;
    }
    m_data = m_dataSet->GetChunk();
    // Resources are resolved before any instance exists, because the leaves of the instances use
    // them.
    SolveVirtualResource(variant);
    if (m_createInstances != 0) CreateInstances();
    m_loaded = 1;
    m_restartCount = 0;
    return 1;
}

void CAvpDiamante::FreeCopies() {
    if (m_dataCopy != nullptr) PlHeapFree(m_dataCopy, kCopyTag);
    if (m_resourceCopy != nullptr) PlHeapFree(m_resourceCopy, kCopyTag);
    m_dataCopy = m_resourceCopy = nullptr;
}

// Also works on a scene that was never loaded, since each part accepts null or zero. The restart
// flag is left alone, so a value set before loading survives; the callback is dropped and must be
// set again after each load.
void CAvpDiamante::Clear() {
    // The instances first: their leaves use the resources.
    if (m_createInstances != 0) DeleteInstances();
    for (int32_t i = 0; i < kResourceSlots; ++i) {
        AvpDeleteBankResource(m_resources[i]);
        m_resources[i] = nullptr;
        m_tags[i] = AvpClassTag(0);
    }
    m_resourceCount = 0;
    if (m_dataSet != nullptr) {
        LckHeapSetCurrent(LckRuntimeHeapGet());
        delete m_dataSet;
        m_dataSet = nullptr;
    }
    m_data = nullptr;
    m_loaded = 0;
    m_callback = nullptr;
    // Last, because the data set deleted above was built on these copies.
    FreeCopies();
}

// Null can also mean an instance that could not be made, so callers have to test it even for a
// number in range.
LckEffect* CAvpDiamante::GetInstance(int32_t i) const {
    return i >= 0 && i < m_instanceCount ? m_instances[i] : nullptr;
}

LckElement* CAvpDiamante::GetResource(int32_t slot) const {
    return slot >= 0 && slot < kResourceSlots ? m_resources[slot] : nullptr;
}

// An out-of-range slot gives 0, while an empty one within range gives "QKOB".
uint32_t CAvpDiamante::GetResourceTag(int32_t slot) const {
    return slot >= 0 && slot < kResourceSlots ? m_tags[slot] : 0;
}
