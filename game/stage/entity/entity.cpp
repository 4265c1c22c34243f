// The entity base of placed stage objects.
#include "game/stage/entity/entity.h"

#include "game/stage/entity/placement_file.h"

const uint8_t* CEntity::GetNode(uint32_t n) const { return MxeEntityNode(m_root, m_record, n); }

const char* CEntity::GetClassName() const {
    return m_record != nullptr ? MxeEntityClassName(m_record) : "";
}
