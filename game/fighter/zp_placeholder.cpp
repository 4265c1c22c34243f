// Placeholder for the fighting character.
#include "game/fighter/zp_placeholder.h"

#include "game/chara/chara_mgr_placeholder.h"
#include "game/flow/app_main_placeholder.h"

// The handle is already set when the manager receives the pointer, because the initialiser list
// runs before the body.
CZp::CZp() : m_handle(AppNewObjectId()) { CCharaMgr::Enter(this); }

CZp::~CZp() { CCharaMgr::Leave(this); }

bool CZp::IsSideValid(int32_t value) { return value == 1 || value == 2; }

bool CZp::IsAttackType(int32_t value) {
    switch (value) {
        case 3: case 4: case 6: case 7: case 10: case 11: case 12: case 13: case 14: case 16:
            return true;
        default:
            return false;
    }
}

// Copies both vectors into the record, so they need only live for the call; neither pointer may be
// null.
void CZp::AddHit(int32_t type, int32_t part, float value, int32_t attackerHandle,
                 const QvVector4* origin, const QvVector4* hitPoint) {
    m_hitCalls.push_back({type, part, value, attackerHandle, *origin, *hitPoint});
}

void CZp::ClearHits() {
    m_hitCalls.clear();
    ++m_clearCount;
}

int CZp::HoldRef() {
    ++m_refs;
    return 1;
}

int CZp::DropRef() {
    --m_refs;
    return 1;
}

// Only the position is added, and w becomes 1 whatever the local w: position (10, 0, 5) and local
// (1, 2, 0) give (11, 2, 5).
void CZp::LocalToWorld(QvVector4* out, const QvVector4* local) const {
    *out = {m_position.x + local->x, m_position.y + local->y, m_position.z + local->z, 1.0f};
}
