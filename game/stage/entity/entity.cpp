// The entity base of placed stage objects.
#include "game/stage/entity/entity.h"

#include "game/stage/entity/entity_loader.h"
#include "game/stage/entity/placement_file.h"

const uint8_t* CEntity::GetNode(uint32_t n) const { return MxeEntityNode(m_root, m_record, n); }

// Needs the parent to be a TEntityLoader with a placed file; any other parent gives null.
const uint8_t* CEntity::GetNodeSized(uint32_t n, uint32_t bytes) const {
    const uint8_t* node = GetNode(n);
    const auto* loader = dynamic_cast<const TEntityLoader*>(GetParent());
    if (node == nullptr || loader == nullptr || loader->GetRoot() == nullptr) return nullptr;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(loader->GetRoot());
    const uintptr_t end = reinterpret_cast<uintptr_t>(loader->GetPayloadEnd());
    const uintptr_t at = reinterpret_cast<uintptr_t>(node);
    // Subtracting after the range test avoids the overflow that at + bytes could have. With 16
    // bytes left, a request for 16 succeeds and one for 17 gives null.
    return at >= begin && at <= end && end - at >= bytes ? node : nullptr;
}

const char* CEntity::GetClassName() const {
    return m_record != nullptr ? MxeEntityClassName(m_record) : "";
}
