// The paired views (13 and 14): both players' shot, the game slowed while
// the primary camera plays it.
#include "framework/core/frame_timer.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/motion/motion_views.h"

namespace {

// Plays one attached motion of the pair, going from phase 0 straight to 2 and then to 4. While it
// plays, the primary camera (slot 0) sets the slow speed again on every update and keeps the
// post-effect extra on; slot 2 can set full speed from Prepare. Phase 4 sets no finished status
// here, so the state does not report its own end. The destructor undoes speed, effect, flags and
// focus.
constexpr uint32_t kPairFlags = CAM_FLAG_NO_WALL | CAM_FLAG_NO_FOVY;
constexpr float kPairSlow = 0.3f;
constexpr float kAfterimage = 0.95f;
constexpr float kSlotTwoWait = 60.0f;

}  // namespace

TCamStatePair::TCamStatePair(TCamera* owner, int32_t player, int32_t variant)
    : TCamStateMotion(owner, variant == 0 ? 13 : 14, player),
      m_primary(owner->GetSlot() == 0 ? 1 : 0),
      m_playerNo(player) {
    if (variant == 0) SetFocus(GetTargetPlayer());
}

TCamStatePair::~TCamStatePair() {
    CFrameTimer::SetSpeedScale(1.0f);
    m_owner->SetPostExtraRequest(0, 0.0f);
    SetCameraFlags(~kPairFlags, 0);
    GimMgrSetFocus(0);
}

void TCamStatePair::Prepare() {
    if (GetSlot() != 2) return;
    const CZp* own = GetOwnChara();
    if (own == nullptr || own->GetMotionRequest() != 0) return;
    m_timer += FrameStep();
    if (m_timer > kSlotTwoWait) CFrameTimer::SetSpeedScale(1.0f);
}

void TCamStatePair::Update() {
    if (m_phase == 0) {
        FirstFrame(kPairFlags);
        if (m_primary != 0) m_owner->SetPostExtraRequest(1, kAfterimage);
        CameraMotionParam param =
            CameraMotionParam::Attached(m_playerNo == GetSlot() ? 46 : 45, m_playerNo, 0, 1);
        // With this flag the player never sets its finished status and goes on following the
        // character, so the end is read from IsEnded below.
        param.flags |= CameraMotionParam::kKeepRunning;
        StartPlayer(param);
        CFrameTimer::SetSpeedScale(1.0f);
        m_phase = 2;
        return;
    }
    if (m_phase != 2) return;
    if (m_primary != 0) CFrameTimer::SetSpeedScale(kPairSlow);
    if (m_player != nullptr && m_player->IsEnded() != 0) {
        CFrameTimer::SetSpeedScale(1.0f);
        if (m_primary != 0) m_owner->SetPostExtraRequest(0, 0.0f);
        m_phase = 4;
    }
}
