// The zoom states: an aimed stand while the camera zooms in, and the quick
// zoom that steps out from the cover toward the camera's aim and back.
#include "game/collision/angle/game_angle.h"
#include "game/fighter/route/zp_route_math.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/hide_types/gim_hide_types.h"
#include "game/stage/zoom/zoom_ctrl.h"

namespace {

constexpr float kTurnAfterFrame = 15.0f;

}  // namespace

// ---- Zoom (34) ---------------------------------------------------------------

void CZp::InitZoom() {
    // HoldZoom sets this to 1, which ExecZoom takes as the signal to leave, so a 1 kept from an
    // earlier zoom would end the state at once.
    m_zoomHold = 0;
    RequestDefault(57);
}

void CZp::CheckZoom() {
    if (PedalMoveCheck()) return;
    if (m_exposure == 0) RequestDefault(10);
}

void CZp::ExecZoom() {
    if (m_zoomHold == 1) PopOrIdle();
}

void CZp::ExitZoomEffect() { RequestDefault(58); }

// ---- QuickZoomStart (35), QuickZoomLoop (36), QuickZoomEnd (37) ----------------

int32_t CZp::BaseStanceIsOne() const {
    const CGimBase* base = GetBaseGimmick();
    return base != nullptr && base->GetHideStance() == 1 ? 1 : 0;
}

void CZp::InitQuickZoomStart() {
    PlaySe(5);
    PlayTrack0(GetQuickZoomMotion(m_coverSide, BaseStanceIsOne()), 10.0f);
    CZpLookRecord look = m_look;
    // Works on a copy, so m_look keeps its real hide type: a type outside sets B, F and G is
    // treated as 2 just for finding the appear point.
    if (!GimHideTypeInSetB(look.hideType) && !GimHideTypeInSetF(look.hideType) &&
        !GimHideTypeInSetG(look.hideType)) {
        look.hideType = 2;
    }
    QvVector4 out;
    int32_t aimWord = 0;
    GetAppearPoint(look, m_coverSide, &out, &aimWord);
    const CsdRecord* csd = GetCsdRecord();
    FollowTwoPointRoute(out, csd != nullptr ? csd->approachOffset : 0.0f, csd != nullptr ? csd->approachTurn : 0.0f,
                        m_coverSide);
    m_mover.MoveByMotion();
    m_mover.SetTurnMode(3);
    m_mover.SetTurnSpeed(768);
    m_attackPos = out;
    m_sideSwitch = 0;
    m_startTimer = 0.0f;
    m_poseKind = 1;
    RequestDefault(57);
}

void CZp::ExecQuickZoomStart() {
    if (m_sideSwitch == 0) {
        QvVector4 aim;
        // Tried each frame until the camera aim is available and track 0 is past frame 15;
        // m_sideSwitch then keeps the turn from being issued again. The yaw is taken from the
        // step-out point, not from where the character is now.
        if (GetPlayerCameraAim(m_param.charaSlot, &aim) == 1 && m_player.GetTrackFrame(0) > kTurnAfterFrame) {
            m_mover.TurnToYaw(Math::YawTo(&m_attackPos, &aim), CZpMover::kSideShorter, 4, 0);
            m_sideSwitch = 1;
        }
    }
    if (Track0Idle()) PopOrIdle();
}

void CZp::ExitQuickZoomStart() {
    // Stance 1 selects move mode 0, the same mapping InitQuickZoomEnd uses for the reload
    // argument.
    m_moveMode = BaseStanceIsOne() != 0 ? 0 : 1;
    RequestDefault(58);
}

void CZp::InitQuickZoomLoop() {
    m_startTimer = 0.0f;
    RequestDefault(57);
}

void CZp::ExecQuickZoomLoop() {
    m_startTimer += FrameStep();
    const CsdRecord* csd = GetCsdRecord();
    const float longest = csd != nullptr ? csd->quickZoomLoopLength : 0.0f;
    // A length of 30 still holds at exactly 30 and ends above it. Losing exposure ends the loop
    // early, and without a parameter record the length is 0, so the first positive step ends it.
    if (!(m_startTimer > longest) && m_exposure != 0) {
        m_poseKind = 2;
    } else {
        PopOrIdle();
    }
    if (m_shotFired != 0) PlaySe(2);
}

void CZp::InitQuickZoomEnd() {
    m_startTimer = 0.0f;
    m_poseKind = 3;
    if (GetBullets() < GetMagazineSize()) RequestReload(BaseStanceIsOne() != 0 ? 0 : 1);
    m_exposure = 0;
}

void CZp::ExecQuickZoomEnd() {
    m_startTimer += FrameStep();
    const CsdRecord* csd = GetCsdRecord();
    if (m_startTimer > (csd != nullptr ? csd->quickZoomEndLength : 0.0f)) PopOrIdle();
}
