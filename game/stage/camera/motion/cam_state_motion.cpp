// What the motion states share.
#include "framework/core/frame_timer.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/motion/motion_views.h"

// Marks the owning camera as scripted for as long as a motion state lives and gives its subclasses
// one motion player at a time. They call FirstFrame, then StartPlayer, watch the player for its
// end, and can drop it with KillPlayer.
TCamStateMotion::TCamStateMotion(TCamera* owner, int32_t kind, int32_t scriptedPlayer)
    : TCameraState(owner, kind) {
    owner->SetScriptedView(1, scriptedPlayer);
}

// The player task, a child, is gone with this state before this runs.
TCamStateMotion::~TCamStateMotion() { m_owner->SetScriptedView(0, m_owner->GetScriptedPlayer()); }

void TCamStateMotion::StartPlayer(const CameraMotionParam& param) {
    KillPlayer();
    m_player = new TCameraMotionPlayer(this, m_owner, param);
}

void TCamStateMotion::KillPlayer() {
    if (m_player == nullptr) return;
    m_player->Kill();
    m_player = nullptr;
}

void TCamStateMotion::SetFocus(int32_t value) const {
    if (GetSlot() == 0) GimMgrSetFocus(value);
}

// Sets the scale on every call, so it returns to 1 once the motion time passes kSlowTo; a caller
// that stops calling must restore it itself.
void TCamStateMotion::SlowMotionStep() const {
    const float t = m_player != nullptr ? m_player->GetTime() : 0.0f;
    CFrameTimer::SetSpeedScale(t >= kSlowFrom && t <= kSlowTo ? kSlowScale : 1.0f);
}

void TCamStateMotion::FirstFrame(uint32_t flags) {
    TCameraHandle::SetFovy(TCamera::kStandardFovy);
    SetCameraFlags(~0u, flags);
    StartOnce();
}
