// The states at a hiding place: waiting, appearing, attacking, hiding, the
// table and the damage reactions.
#include <cstdlib>

#include "game/collision/angle/game_angle.h"
#include "game/fighter/parts/zp_part_task.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/hide_types/gim_hide_types.h"

namespace {

// Runs the states at a hiding place. An Init starts the motion and usually a route or turn, a
// Check looks for a reason to leave and requests the next action, and an Exec advances the state,
// for the motion-bound ones by calling PopOrIdle when they are done. Waiting leads to appearing
// once ExposeTest passes, and losing the exposure leads back to hiding or to the table.
// m_coverSide carries the chosen side from one state to the next, so it is set before the request
// that relies on it.
constexpr int32_t kTableType = 18;

}  // namespace

// ---- BaseWait (and BaseStart) ---------------------------------------------

void CZp::InitBaseWait() {
    PlayTrack0(GimHideTypeInSetB(m_look.hideType) ? GetWaitMotion() : GetWaitMotionAlt(), 10.0f);
    m_mover.MoveByMotion();
    m_mover.TurnToYaw(m_facingYaw, CZpMover::kSideShorter, 2, 0);
    m_moveMode = NearestCoverValue();
    m_sideSwitch = 0;
    m_startTimer = 0.0f;
}

void CZp::InitBaseStart() {
    InitBaseWait();
    m_player.ClearFade();
}

void CZp::CheckBaseWait() {
    if (PedalMoveCheck()) return;
    if (GetBullets() < GetMagazineSize()) RequestReload(NearestCoverValue());
    if (m_keepOnBase != 0) {
        const float d = DistanceToBase();
        // Below 5 from the base he stays, from 5 to 10 action 6 is requested and beyond that
        // action 1, so a distance of 7 gives 6.
        if (d >= 5.0f) {
            RequestDefault(d > 10.0f ? 1 : 6);
            return;
        }
    }
    if (!ExposeTest()) {
        if (m_input.specialHeld != 0) RequestDefault(77);
        return;
    }
    m_coverSide = SideFromAim();
    // A reload must not run on into the appearance, so it is dropped before the request.
    AbortReload();
    RequestDefault(8);
}

void CZp::ExecBaseWait() {
    // Setting the same base again rereads the gimmick and with it renews the look record, the base
    // point and the facing yaw.
    if (m_jumpHit != 0) SetBase(m_baseId);
}

// ---- BaseAppear and BaseAttack ---------------------------------------------

void CZp::InitBaseAppear() {
    const int32_t type = m_look.hideType;
    int32_t pose;
    const MotionRequest* motion;
    // This test has to come first: a type outside set B takes the low motion even if it is also in
    // set C or E.
    if (!GimHideTypeInSetB(type)) {
        pose = 11;
        motion = GetLowAppearMotion();
    } else if (GimHideTypeInSetC(type)) {
        pose = m_coverSide == 1 ? 8 : 9;
        motion = GetSideAppearMotion();
    } else if (GimHideTypeInSetE(type)) {
        pose = 10;
        motion = GetCrouchAppearMotion();
    } else {
        pose = 0;
        motion = GetStandAppearMotion();
    }
    PlayTrack0(motion, 10.0f);
    if (auto* gun = dynamic_cast<CZpPartTask*>(GetAttachment(0))) gun->PlayGunMotion(pose);
    const CsdRecord* csd = GetCsdRecord();
    if (csd != nullptr) m_player.SetTrackPlaySpeed(csd->appearSpeed, 0);
    // The side is settled here, before the route and the turn use it. An open side 2 comes from
    // the aim, and sets F and G then override whatever was chosen.
    if (m_coverSide == 2) m_coverSide = SideFromAim();
    if (GimHideTypeInSetF(type)) m_coverSide = 0;
    if (GimHideTypeInSetG(type)) m_coverSide = 1;
    QvVector4 appear;
    int32_t aimWord = 0;
    GetAppearPoint(m_look, m_coverSide, &appear, &aimWord);
    FollowHideRoute(appear, m_coverSide);
    const bool aside = !PrevIsMoving() && GimHideTypeInSetA(type) && CanTurnAside() && m_coverSide < 2;
    m_mover.TurnToYaw(aimWord, aside ? 1 - m_coverSide : CZpMover::kSideShorter, 3, 0);
    m_appearYaw = m_mover.GetYaw();
    m_moveMode = 0;
    AbortReload();
}

// Returns true when it has requested an action, which CheckBaseDamage uses to skip its counter.
// While the exposure lasts it does nothing.
bool CZp::CheckLeaveAppear() {
    if (m_exposure != 0) return false;
    if (DistanceToBase() > 30.0f) {
        RequestDefault(1);
    } else {
        RequestDefault(m_look.hideType == kTableType ? 15 : 10);
    }
    return true;
}

void CZp::CheckBaseAppear() {
    if (PedalMoveCheck()) return;
    CheckLeaveAppear();
}

void CZp::ExecBaseAppear() {
    // Type 0 ends as soon as the route is done, even with the motion still playing. The return
    // keeps PopOrIdle from running twice in one call.
    if (m_look.hideType == 0 && m_mover.IsRouteDone() != 0) {
        PopOrIdle();
        return;
    }
    if (Track0Idle()) PopOrIdle();
}

void CZp::InitBaseAttack() {
    const ZpAimRecord* aim = GetAimRecord();
    if (aim != nullptr) PlayTrack0(&aim->rows.raise, 10.0f);
    m_mover.MoveByMotion();
    m_mover.SetTurnMode(2);
    // Outside set H the base point depends on the aim point, so it is worked out afresh when the
    // attack begins.
    UpdateBasePoint();
    GetWorldPosition(&m_attackPos);
}

// ---- BaseHide and HideTable ------------------------------------------------

void CZp::InitBaseHide() {
    // The way back gets the opposite side from the way out, because a reverse of 1 swaps sides 0
    // and 1.
    const CZpRouteBuilder& route = PlanRouteToBase(1);
    const CZpRoutePoints points = route.View();
    m_mover.SetRoute(&points, 0);
    const int32_t type = m_look.hideType;
    const MotionRequest* motion = !GimHideTypeInSetB(type)  ? GetLowHideMotion()
                                  : GimHideTypeInSetE(type) ? GetCrouchHideMotion()
                                  : GimHideTypeInSetC(type) ? GetSideHideMotion()
                                                            : GetStandHideMotion();
    PlayTrack0(motion, 10.0f);
    const CsdRecord* csd = GetCsdRecord();
    if (csd != nullptr) m_player.SetTrackPlaySpeed(csd->hideSpeed, 0);
    m_mover.FollowRouteByProgress();
    // The turn takes the cover side itself where InitBaseAppear takes the other one, so he turns
    // back the way he came.
    const bool aside = GimHideTypeInSetA(type) && CanTurnAside() && m_coverSide < 2;
    m_mover.TurnToYaw(m_facingYaw, aside ? m_coverSide : CZpMover::kSideShorter, 3, 0);
    m_sideSwitch = 0;
}

void CZp::CheckBaseHide() {
    if (PedalMoveCheck()) return;
    // Late in the motion, or once a side switch is under way, he no longer comes out from here and
    // only reloads.
    if (m_player.GetTrackProgress(0) >= 0.8f || m_sideSwitch != 0) {
        if (GetBullets() < GetMagazineSize()) RequestReload(NearestCoverValue());
        return;
    }
    if (!ExposeTest()) return;
    if (m_aimThird == 2 || m_aimThird == m_coverSide) {
        RequestDefault(8);
        return;
    }
    // With cover side 0 and an aim third of 1, the side becomes 1 and action 11 is requested in
    // place of 8. The flag stops a second switch until InitBaseHide or InitBaseWait clears it.
    m_coverSide = m_aimThird;
    m_sideSwitch = 1;
    RequestDefault(11);
}

void CZp::ExecBaseHide() {
    const bool idle = Track0Idle();
    // Types in set H wait for the motion to end, while the others finish on the motion or the
    // route, whichever comes first.
    if (GimHideTypeInSetH(m_look.hideType) ? idle : idle || m_mover.IsRouteDone() != 0) PopOrIdle();
}

namespace {

// A turn spread over some frames; none above 0 turns at once (speed 0 and
// turn mode 7).
void TurnOver(CZpMover* mover, int32_t yaw, float frames, int32_t extra) {
    if (!(frames > 0.0f)) {
        mover->TurnToYaw(yaw, CZpMover::kSideShorter, 7, 0);
        return;
    }
    const int32_t d = std::abs(Math::AngleDiff(mover->GetYaw(), yaw));
    // A quarter turn of 16384 over 20 frames gives a speed of 819, the fraction being cut off. The
    // extra is added on top to make the turn a little quicker.
    mover->TurnToYaw(yaw, CZpMover::kSideShorter, 1, static_cast<int32_t>(static_cast<float>(d) / frames) + extra);
}

}  // namespace

void CZp::InitHideTable() {
    const ZpTimedMotion* table = GetTableMotion();
    PlayTrack0(&table->motion, 10.0f);
    FollowHideRoute(m_basePoint, m_coverSide);
    const CGimBase* base = GetBaseGimmick();
    int32_t yaw = base != nullptr ? Math::YawTo(base->GetPosition(), base->GetBasePos()) : m_facingYaw;
    if (ReversesAtTable()) yaw += 0x8000;
    // Adding the half turn can pass 16 bits, so the yaw is wrapped: 0xC000 + 0x8000 becomes
    // 0x4000.
    TurnOver(&m_mover, yaw & 0xFFFF, table->frames, 0);
    m_tableTipped = 0;
}

void CZp::CheckHideTable() {
    if (PedalMoveCheck()) return;
    if (!ExposeTest()) return;
    m_coverSide = SideFromPosition();
    RequestDefault(8);
}

void CZp::ExecHideTable() {
    const ZpTimedMotion* table = GetTableMotion();
    const float frame = m_player.GetTrackFrame(0);
    // The first turn lasts up to table->frames. Past that frame the flag lets this block run once,
    // and the frames left in the motion are spent turning to the facing yaw.
    if (m_tableTipped == 0 && frame > table->frames) {
        m_tableTipped = 1;
        if (CGimBase* base = GetBaseGimmick()) base->SetHideType(1);
        TurnOver(&m_mover, m_facingYaw, m_player.GetTrackEndFrame(0) - frame, 10);
    }
    if (Track0Idle()) PopOrIdle();
}

// ---- BaseDamage and MoveDamage ---------------------------------------------

void CZp::InitMoveDamage() {
    PlayTrack0(&m_damageMotion, 10.0f);
    m_mover.MoveByMotion();
    m_mover.SetTurnMode(2);
    PlayVoice(1);
    AbortReload();
}

// Without a held side the reaction simply plays out. Otherwise byNeighbour chooses how cover is
// looked for: through the links of the base, or by a search from the world position.
void CZp::CounterFromDamage(bool byNeighbour) {
    if (m_pedalHoldSide == 2) return;
    const int32_t hold = m_pedalHoldSide;
    bool there;
    if (byNeighbour) {
        const CGimBase* base = GetBaseGimmick();
        there = base != nullptr && (hold == 0 ? base->GetNextHide(0) : base->GetPrevHide(0)) != nullptr;
    } else {
        QvVector4 position;
        GetWorldPosition(&position);
        there = FindSideGimmick(&position, hold) != nullptr;
    }
    // If nothing lies on the held side the other one is taken, so holding 1 with no cover there
    // gives 0.
    m_coverSide = there ? hold : 1 - hold;
    RequestDefault(m_exposure != 0 ? 26 : 27);
}

void CZp::CheckMoveDamage() { CounterFromDamage(false); }

void CZp::CheckBaseDamage() {
    // Leaving comes first, as a second request from the counter would compete with the one just
    // made.
    if (CheckLeaveAppear()) return;
    CounterFromDamage(true);
}

void CZp::ExecMoveDamage() {
    if (Track0Idle()) PopOrIdle();
}
