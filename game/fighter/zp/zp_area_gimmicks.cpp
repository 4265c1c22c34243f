// A fighting character's gimmicks of its area row: by id, its base, and the
// side search along the row's hiding places.
#include "game/collision/angle/game_angle.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"

CGimBase* CZp::FindAreaGimmick(int32_t id) const { return GimMgrFindInArea(m_param.areaNo, id); }

CGimBase* CZp::GetBaseGimmick() const { return FindAreaGimmick(m_baseId); }

int32_t CZp::SideOfPoint(const CGimBase* gimmick, const QvVector4* point) {
    const int32_t facing = Math::YawTo(gimmick->GetPosition(), gimmick->GetBasePos());
    const int32_t towards = Math::YawTo(gimmick->GetPosition(), point);
    return ((towards - facing) & 0x8000) == 0 ? 1 : 0;
}

CGimBase* CZp::FindSideGimmick(const QvVector4* point, int32_t side) const {
    CGimBase* gimmick = GimMgrFindNearest(m_param.areaNo, point);
    if (side != 0 && side != 1) return gimmick;
    // Each step moves one sequence number; a row is never longer than its
    // gimmick count.
    for (int32_t steps = GimMgrGetAreaCount(m_param.areaNo); gimmick != nullptr && steps >= 0;
         --steps) {
        if (SideOfPoint(gimmick, point) == side) return gimmick;
        gimmick = side == 0 ? gimmick->GetNextHide(0) : gimmick->GetPrevHide(0);
    }
    return nullptr;
}

// The side search from the character's own position.
CGimBase* CZp::FindNearGimmick(int32_t kind) const {
    QvVector4 position;
    GetWorldPosition(&position);
    return FindSideGimmick(&position, kind);
}
