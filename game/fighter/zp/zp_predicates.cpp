// The state predicates of a fighting character.
#include <algorithm>

#include "game/chara/controller/controller.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/crane/gim_crane.h"
#include "game/gimmick/mgr/gimmick_mgr.h"

using namespace ZpAction;

// Derives yes-or-no answers from the current action id, the attribute bits and a few flags and
// timers, without changing them. The narrow tests feed the wider ones: IsBlocked cancels
// IsExposed, which both targeting tests use, and IsBlownOff is part of IsHitReacting, which holds
// back CanStartMove.
bool CZp::IsBlownOff() const {
    if (GetAttributes() & kAttrBlownOff) return true;
    return GetActionState() == MoveRecover && m_blowOffException == 0;
}

bool CZp::IsQuickZoom() const {
    const int32_t id = GetActionState();
    // A range test, so the quick zoom ids must stay contiguous in the enumeration.
    return id >= QuickZoomStart && id <= QuickZoomEnd;
}

bool CZp::IsSliding() const {
    const int32_t id = GetActionState();
    return id == SlideStart || id == SlideEnd || m_phase == 2;
}

bool CZp::IsBlocked() const {
    return (GetAttributes() & kAttrMoveStart) && m_startTimer < m_startLimit;
}

bool CZp::IsHitReacting() const {
    // The first half of the track 6 animation counts as a reaction even when no damage state is
    // active.
    if (m_player.IsTrackIdle(6) == 0 && m_player.GetTrackProgress(6) < 0.5f) return true;
    return IsDamaged() || IsBlownOff();
}

bool CZp::IsExposed() const { return (GetAttributes() & kAttrExposed) && !IsBlocked(); }

bool CZp::CanStartMove() const {
    return !IsHitReacting() && !IsSliding() && GetActionState() != SideStep && !IsVanishing();
}

bool CZp::CanReact() const {
    return m_reactEnable != 0 && !(GetAttributes() & kAttrCountering) && !IsBlocked() &&
           !IsBlownOff() && !IsDamaged() && !IsDown();
}

bool CZp::CanFlinch() const {
    return (GetAttributes() & kAttrTransition) ? false : m_startOver != 0;
}

bool CZp::RouteHasFlag(int32_t rule) const {
    return m_routeFlag != 0 &&
           std::find(m_routeRules.begin(), m_routeRules.end(), rule) != m_routeRules.end();
}

bool CZp::IsSideValid(int32_t value) { return value == 1 || value == 2; }

bool CZp::IsAttackType(int32_t value) {
    switch (value) {
        case 3: case 4: case 6: case 7: case 10: case 11: case 12: case 13: case 14: case 16:
            return true;
        default:
            return false;
    }
}

bool CZp::IsStrongAttack(int32_t value) { return value == 5 || value == 8 || value == 9; }

bool CZp::IsHeavyAttack(int32_t value) { return value == 3 || value == 9 || value == 12; }

bool CZp::IsTargetable() const {
    const uint32_t attributes = GetAttributes();
    if (attributes & kAttrCrane) {
        const auto* crane = dynamic_cast<const CGimCrane*>(GimMgrFindByType(10));
        // With the crane attribute this answer is final; a missing crane leaves the character
        // targetable.
        return !(crane != nullptr && crane->IsMovingLeft());
    }
    const int32_t id = GetActionState();
    if (id == JumpAttack || id == CounterAttack || id == CraneAttack) return true;
    if (!IsReloading() && (IsExposed() || (attributes & kAttrShoot))) return m_exposure != 0;
    return false;
}

bool CZp::IsTargetableNow() const {
    if (m_controller != nullptr && m_controller->GetVisibility() == 0) return false;
    if (GetActionState() == BaseAppear) return true;
    if (IsHiding() || IsWaiting() || IsReloading()) return false;
    // Unlike IsTargetable, shooting while not exposed is enough here without m_exposure.
    return IsExposed() ? m_exposure != 0 : (GetAttributes() & kAttrShoot) != 0;
}

bool CZp::IsVisibleByFade() const {
    if (UsesFade() == 0) return true;
    const CsdRecord* csd = GetCsdRecord();
    // The comparison is strict: without a record, a fade of exactly 0 is not visible.
    return m_fade > (csd != nullptr ? csd->fadeMinimum : 0.0f);
}
