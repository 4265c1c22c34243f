// The win (6) and lose (7) shots.
#include <algorithm>

#include "framework/core/frame_timer.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/motion/motion_views.h"

namespace {

// Plays the shot on the winner or loser, choosing the motion by whether that player's number is
// this camera's slot. Update starts the motion in phase 0 and follows it in phase 1, where part of
// it can run in slow motion. The win then finishes at once, while the lose first brings the view
// angle back to standard in phase 4 and only then reports finished. The destructors restore speed,
// flags and focus.
constexpr uint32_t kWinFlags = CAM_FLAG_NO_FLOOR | CAM_FLAG_NO_WALL | CAM_FLAG_NO_FOVY;
constexpr uint32_t kLoseFlags = CAM_FLAG_NO_WALL | CAM_FLAG_NO_FOVY;
constexpr int32_t kLoseReturnStep = 182;

bool WinSlowMotion(const CZp* chara) {
    const ZpHeadShotRecord* record = chara != nullptr ? chara->GetHeadShotRecord() : nullptr;
    return record != nullptr && record->winSlowMotion != 0;
}

}  // namespace

TCamStateWin::TCamStateWin(TCamera* owner, int32_t winner) : TCamStateMotion(owner, 6, winner), m_winner(winner) {
    SetCameraFlags(~0u, kWinFlags);
    if (winner == GetTargetPlayer()) SetFocus(winner);
}

TCamStateWin::~TCamStateWin() {
    CFrameTimer::SetSpeedScale(1.0f);
    SetCameraFlags(~kWinFlags, 0);
    GimMgrSetFocus(0);
}

void TCamStateWin::Update() {
    if (m_phase == 0) {
        FirstFrame(kWinFlags);
        // The own shot follows the part with mode 1. The other uses mode 0, which anchors the
        // motion at the part's starting position and does not follow it.
        CameraMotionParam param = m_winner == GetSlot() ? CameraMotionParam::Attached(44, m_winner, 2, 1)
                                                        : CameraMotionParam::Attached(42, m_winner, 2, 0);
        StartPlayer(param);
        CFrameTimer::SetSpeedScale(1.0f);
        return;
    }
    if (m_phase != 1) return;
    if (WinSlowMotion(GetPlayerChara(m_winner))) SlowMotionStep();
    if (PlayerFinished()) {
        KillPlayer();
        // SlowMotionStep no longer runs after this phase, so a slow scale still set on the last
        // frame would otherwise last until the destructor.
        CFrameTimer::SetSpeedScale(1.0f);
        SetFocus(0);
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
        m_phase = 3;
    }
}

TCamStateLose::TCamStateLose(TCamera* owner, int32_t loser, int32_t loseKind)
    : TCamStateMotion(owner, 7, loser), m_loser(loser), m_loseKind(loseKind) {
    if (loser == GetTargetPlayer()) SetFocus(loser);
}

TCamStateLose::~TCamStateLose() {
    SetCameraFlags(~kLoseFlags, 0);
    CFrameTimer::SetSpeedScale(1.0f);
    GimMgrSetFocus(0);
}

void TCamStateLose::Update() {
    switch (m_phase) {
        case 0: {
            FirstFrame(kLoseFlags);
            const bool own = m_loser == GetSlot();
            const int32_t motion = m_loseKind == 3 ? (own ? 17 : 12) : (own ? 16 : 11);
            StartPlayer(CameraMotionParam::Attached(motion, m_loser, 0, 1));
            CFrameTimer::SetSpeedScale(1.0f);
            break;
        }
        case 1:
            SlowMotionStep();
            if (PlayerFinished()) {
                KillPlayer();
                m_phase = 4;
            }
            break;
        case 4: {
            // Back to the standard angle in fixed steps, not scaled.
            const int32_t fovy = GetFovy();
            // The min and max stop the last step exactly at the standard angle, which the equality
            // test below relies on: from 7000 the angles run 6818, 6636, 6454, 6272, 6090, 6007.
            const int32_t next = fovy < TCamera::kStandardFovy ? std::min(fovy + kLoseReturnStep, TCamera::kStandardFovy)
                                                               : std::max(fovy - kLoseReturnStep, TCamera::kStandardFovy);
            TCameraHandle::SetFovy(next);
            if (next == TCamera::kStandardFovy) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_phase = 3;
            }
            break;
        }
        default:
            break;
    }
}
