// Resource objects.
#include "graphics/objects/resource/hy_resource.h"

#include <cstring>

#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/system/hy_error.h"

HyResource::HyResource(const void* data, size_t dataSize) {
    HyObjectManager* manager = HyObjectManager_Get();
    if (manager == nullptr) {
        HyErrorHook(3, HY_ERR_NO_OBJECT_MANAGER);
        SetFailed();
        return;
    }
    m_manager = manager;
    // Registration comes before the copy, so a resource whose copy fails is still on the live list
    // and leaves it in the usual way, with the failed bit set.
    manager->Register(this);
    if (data != nullptr) {
        m_data = manager->CopyData(data, dataSize);
        if (m_data == nullptr) SetFailed();
    }
}

HyResource::~HyResource() {
    if (m_manager != nullptr) {
        // The record goes back through the manager stored at construction, not through the global
        // pointer.
        if (m_data != nullptr) m_manager->FreeData(m_data);
        m_manager->Forget(this);
    } else {
        HyErrorHook(3, HY_ERR_NO_OBJECT_MANAGER);
        SetFailed();
    }
    m_data = nullptr;
}

void HyResource::DataMoving(void*, void*) {}

void HyResource::DataMoved(void*, void*) {}

void HyResource::Release() {
    if (m_manager != nullptr) m_manager->Unregister(this);
}

int32_t HyResource::GetDataKind() const {
    if (m_data == nullptr) return 0;
    const uint8_t* header = static_cast<const uint8_t*>(m_data);
    uint32_t words[3];
    // Tag, payload size and header size are copied out as bytes, which needs no alignment of the
    // record. The word read below ends at byte 14: payload 0 with header 12 gives 12 and kind 0.
    // The sum is 64-bit so that large sizes cannot wrap.
    std::memcpy(words, header, sizeof words);
    // A record too short to hold the word (header and payload of 12 bytes
    // only) has no kind.
    if (words[0] != PlMakeTag("QKIF") && uint64_t(words[1]) + words[2] < 14) return 0;
    uint16_t word;
    std::memcpy(&word, header + 12, sizeof word);
    return word & 0xF;
}

int32_t HyResource::QueryReserved() { return 0; }

int HyResource::AllocData(uint32_t size) {
    // Refusing a second record keeps the first from being overwritten and lost.
    if (m_data != nullptr || m_manager == nullptr) return 0;
    m_data = m_manager->AllocBlock(size);
    return m_data != nullptr ? 1 : 0;
}
