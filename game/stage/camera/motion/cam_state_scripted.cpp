// The tutorial shot (17), the game-main shots (18, 19) and the scripted
// view (20).
#include "engine/data_bank/data_bank.h"
#include "framework/core/frame_timer.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/motion/motion_views.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/camera/hy_camera_motion.h"

namespace {

// Drives three kinds of view. The tutorial and game-main shots hand the camera to a motion player,
// and the tutorial can then override the target in MainPost. The scripted view uses no player and
// steps the camera itself towards the eye and target stored in the owner. The destructors clear
// the camera flags or the scripted mark that the state set.
constexpr uint32_t kGameMainFlags = CAM_FLAG_NO_WALL | CAM_FLAG_NO_FOVY;

}  // namespace

TCamStateTutorial::TCamStateTutorial(TCamera* owner) : TCamStateMotion(owner, 17, 0) {}

TCamStateTutorial::~TCamStateTutorial() { SetCameraFlags(~CAM_FLAG_NO_FOVY, 0); }

void TCamStateTutorial::Update() {
    if (m_phase != 0) return;
    FirstFrame(CAM_FLAG_NO_FOVY);
    CameraMotionParam param;
    // A negative number makes the player take the motion pointer instead of looking one up. If the
    // cast fails the pointer is null, and the player ends on its first run.
    param.motionNo = -1;
    param.motion = dynamic_cast<HyCameraMotion*>(DataBank_GetItem(kMotionBank, 0));
    StartPlayer(param);
}

void TCamStateTutorial::MainPost() {
    HyCamera* camera = GetGameCamera();
    if (m_owner->GetTutorialWord() == 0 || camera == nullptr || IsHeld() != 0) return;
    // A copy, because PointToWorld converts in place and the owner's point must stay local.
    QvVector4 focus = m_owner->GetFocusPoint();
    PointToWorld(&focus);
    camera->SetTarget(CamVec::AsVec(focus));
}

TCamStateGameMain::TCamStateGameMain(TCamera* owner, int32_t kind)
    : TCamStateMotion(owner, kind, owner->GetTargetPlayer()) {
    SetFocus(GetTargetPlayer());
}

TCamStateGameMain::~TCamStateGameMain() {
    SetCameraFlags(~kGameMainFlags, 0);
    GimMgrSetFocus(0);
}

void TCamStateGameMain::Update() {
    if (m_phase == 0) {
        FirstFrame(kGameMainFlags);
        const bool a = m_kind == 18;
        // Kind 18 follows the bone's position but keeps the starting rotation (mode 1); the other
        // kind also turns with the bone (mode 2).
        StartPlayer(CameraMotionParam::Attached(a ? 41 : 2, GetTargetPlayer(), 0, a ? 1 : 2));
        CFrameTimer::SetSpeedScale(1.0f);
        return;
    }
    if (m_phase == 1 && PlayerFinished()) {
        KillPlayer();
        m_phase = 2;
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
    }
}

TCamStateScripted::TCamStateScripted(TCamera* owner) : TCameraState(owner, 20) {
    owner->SetScriptedView(1, owner->GetSlot());
    GetEye(&m_eyeGoal);
    GetTarget(&m_targetGoal);
}

TCamStateScripted::~TCamStateScripted() { m_owner->SetScriptedView(0, m_owner->GetScriptedPlayer()); }

void TCamStateScripted::Update() {
    StartOnce();
    m_eyeGoal = m_owner->GetScriptedEye();
    m_targetGoal = m_owner->GetScriptedTarget();
    QvVector4 eye, target, current;
    GetEye(&current);
    const bool eyeMoved = StepToward(&eye, &current, &m_eyeGoal, 0.25f) != 0;
    GetTarget(&current);
    const bool targetMoved = StepToward(&target, &current, &m_targetGoal, 0.25f) != 0;
    ApplyEyeTarget(&eye, &target, 0);
    // Both must stand still in the same update. Nothing here clears the mark when the owner's
    // goals change later.
    if (!eyeMoved && !targetMoved) m_arrived = 1;
}
