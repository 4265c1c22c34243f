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
    manager->Register(this);
    if (data != nullptr) {
        m_data = manager->CopyData(data, dataSize);
        if (m_data == nullptr) SetFailed();
    }
}

HyResource::~HyResource() {
    if (m_manager != nullptr) {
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
    uint16_t word;
    std::memcpy(&word, static_cast<const uint8_t*>(m_data) + 12, sizeof word);
    return word & 0xF;
}

int32_t HyResource::QueryReserved() { return 0; }

int HyResource::AllocData(uint32_t size) {
    if (m_data != nullptr || m_manager == nullptr) return 0;
    m_data = m_manager->AllocBlock(size);
    return m_data != nullptr ? 1 : 0;
}
