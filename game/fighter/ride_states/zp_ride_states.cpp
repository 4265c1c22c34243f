// The states on special stage objects and in special modes: the crane with
// its aim blend, the car, the rope, the detonator at the base, and the stand
// during the gun tutorial.
#include <algorithm>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/angle/game_angle.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/crane/gim_crane.h"
#include "game/gimmick/hide_types/gim_hide_types.h"
#include "game/gimmick/mgr/gimmick_mgr.h"

namespace {

constexpr int32_t kCraneFrame = 3;
constexpr float kCraneAimRange = 8000.0f;
constexpr int32_t kCraneType = 10;
constexpr int32_t kDetonate = 2;

constexpr MotionRequest kRopeDamageMotion{1, 143, 5};  // "ch2_zp08"
constexpr MotionRequest kRopeWaitMotion{0, 143, 6};
constexpr MotionRequest kTutorialMotion{1, 193, 5};  // "gametutorial1"

}  // namespace

bool CZp::CraneDefends() {
    const auto* crane = dynamic_cast<const CGimCrane*>(GimMgrFindByType(kCraneType));
    return crane != nullptr && crane->IsMovingLeft() != 0;
}

void CZp::ClearLocalTransform() {
    QvMatrix identity;
    qvMtxIdentity(&identity);
    m_mover.SetMatrix(&identity);
    m_localPos = *m_mover.GetPosition();
}

float CZp::CraneAimWeight(int32_t angle) { return static_cast<float>(angle) / kCraneAimRange; }

void CZp::CraneAimBlend() {
    ClearLocalTransform();
    const QvMatrix* frame = CCharaMgr::GetCharaMatrix(kCraneFrame);
    QvAngle first = 0, second = 0;
    Math::DirToAnglesXZ(-frame->m[12], -frame->m[13], -frame->m[14], &first, &second);
    const float w = CraneAimWeight(second);
    m_player.SetTrackBlendWeight(std::clamp(w, 0.0f, 1.0f), 2);
    m_player.SetTrackBlendWeight(std::clamp(-w, 0.0f, 1.0f), 1);
}

// Entries a, b and c of the crane record on tracks 0, 1 and 2.
void CZp::PlayCraneMotions(int32_t a, int32_t b, int32_t c) {
    const ZpCraneRecord* crane = GetCraneRecord();
    PlayTrack0(&crane->motions[a], 10.0f);
    m_player.Play(&crane->motions[b], 1);
    m_player.Play(&crane->motions[c], 2);
}

// ---- CraneAttack (38), CraneDefense (39), CraneDamage (40) -----------------------

void CZp::InitCraneAttack() { PlayCraneMotions(4, 5, 3); }

void CZp::CheckCraneAttack() {
    if (CraneDefends()) RequestDefault(37);
}

void CZp::InitCraneDefense() { PlayCraneMotions(1, 2, 0); }

void CZp::CheckCraneDefense() {
    if (!CraneDefends()) RequestDefault(36);
}

void CZp::InitCraneDamage() {
    if (m_damage.reaction == 1) {
        PlayCraneMotions(7, 8, 6);
    } else {
        PlayCraneMotions(10, 11, 9);
    }
}

void CZp::ExecCraneDamage() {
    CraneAimBlend();
    if (Track0Idle()) PopOrIdle();
}

// ---- CarWait (41), CarDamage (42), RopeWait (55), RopeDamage (56) ----------------

void CZp::InitCarWait() {
    ClearLocalTransform();
    PlayTrack0(GetCarWaitMotion(), 0.0f);
    HoldByMotion();
}

void CZp::InitCarDamage() {
    ClearLocalTransform();
    PlayTrack0(GetCarDamageMotion(), 0.0f);
    HoldByMotion();
}

void CZp::InitRopeWait() {
    PlayTrack0(&kRopeWaitMotion, 10.0f);
    HoldByMotion();
}

void CZp::InitRopeDamage() {
    PlayTrack0(&kRopeDamageMotion, 10.0f);
    HoldByMotion();
}

// ---- KibakuStart (58), KibakuLoop (59), KibakuEnd (60) ---------------------------

void CZp::InitKibakuStart() {
    m_coverSide = SideFromAim();
    PlayTrack0(&GetKibakuRecord()->motions[0], 10.0f);
    QvVector4 appear;
    int32_t aimWord = 0;
    GetAppearPoint(m_look, m_coverSide, &appear, &aimWord);
    FollowHideRoute(appear, m_coverSide);
    const bool aside = GimHideTypeInSetA(m_look.hideType) && CanTurnAside() && m_coverSide < 2;
    m_mover.TurnToYaw(aimWord, aside ? 1 - m_coverSide : CZpMover::kSideShorter, 3, 0);
}

void CZp::InitKibakuLoop() {
    PlayTrack0(&GetKibakuRecord()->motions[1], 10.0f);
    HoldByMotion();
}

void CZp::CheckKibakuLoop() {
    if (PedalMoveCheck()) return;
    if (m_input.triggerPressed == 0) return;
    const CGimBase* base = GetBaseGimmick();
    if (CGimBase* holder = base != nullptr ? base->GetHolder() : nullptr) {
        holder->NotifyHideUse(kDetonate, m_param.charaSlot);
    }
}

// Held, not pressed: the press byte is set only in the frame the button
// goes down, and the stance lasts as long as the button is held.
void CZp::ExecKibakuLoop() {
    if (m_input.specialHeld == 0) PopOrIdle();
}

void CZp::InitKibakuEnd() {
    PlayTrack0(&GetKibakuRecord()->motions[2], 10.0f);
    UpdateBasePoint();
    FollowHideRoute(m_basePoint, m_coverSide);
    const bool aside = GimHideTypeInSetB(m_look.hideType) && CanTurnAside() && m_coverSide < 2;
    m_mover.TurnToYaw(m_facingYaw, aside ? m_coverSide : CZpMover::kSideShorter, 3, 0);
}

// ---- Tutorial (49) ---------------------------------------------------------------

void CZp::InitTutorial() {
    PlayTrack0(&kTutorialMotion, 0.0f);
    HoldByMotion();
}
