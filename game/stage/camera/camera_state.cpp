// The camera states' base: holding, easing and setting the Game camera.
#include "game/stage/camera/camera_state.h"

#include <algorithm>
#include <cmath>

#include "framework/core/frame_timer.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/camera_vec.h"
#include "graphics/objects/camera/hy_camera.h"

namespace {


// Runs one camera view as a task: Main calls Update unless the flag word holds the kind. A view
// can pass local goals to Blend or StepEyeTarget, which step from the Game camera's present values
// and end in ApplyEyeTarget, where points become world points, the eye is tested and the camera is
// set. The kinds accepted here stop under CAM_FLAG_HOLD_DUEL; 6, 7, 13, 14 and 16 to 20 run on.
bool IsDuelKind(int32_t kind) {
    return (kind >= 1 && kind <= 5) || (kind >= 8 && kind <= 12) || kind == 15;
}

}  // namespace

// The owner is also the parent task, which is how TCamera's destructor finds its states among its
// children.
TCameraState::TCameraState(TCamera* owner, int32_t kind)
    : ApTask(owner), TCameraHandle(owner->GetSlot()), m_owner(owner), m_kind(kind) {}

void TCameraState::Main() {
    if (IsHeld() != 0) return;
    Update();
}

int32_t TCameraState::IsHeld() const {
    const uint32_t flags = GetCameraFlags();
    if (flags & CAM_FLAG_HOLD_ALL) return 1;
    return (flags & CAM_FLAG_HOLD_DUEL) && IsDuelKind(m_kind) ? 1 : 0;
}

// Phase 0 stands for not started, so a state that sets its phase back to 0 would start again.
bool TCameraState::StartOnce() {
    if (m_phase != 0) return false;
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
    m_phase = 1;
    return true;
}

float TCameraState::FrameStep() { return CFrameTimer::GetScaledStep(); }

float TCameraState::TargetRate(const QvVector4* goal) const {
    QvVector4 current;
    GetTarget(&current);
    return ScreenRate(goal, &current, m_owner->GetMoveTime());
}

void TCameraState::StepTargetToward(const QvVector4* goal, QvVector4* out, float factor) {
    QvVector4 current;
    GetTarget(&current);
    // The cap keeps a factor above 1 from overshooting: rate 0.6 with factor 2 steps by 1, not
    // 1.2.
    StepToward(out, &current, goal, std::min(TargetRate(goal) * factor, 1.0f));
}

void TCameraState::PlaceOnViewLine(const QvVector4* from, const QvVector4* toward, QvVector4* out,
                                   float distance) {
    *out = CamVec::Add(*from, CamVec::Scale(CamVec::Normalize(CamVec::Sub(*toward, *from)), distance));
}

void TCameraState::Blend(const QvVector4* eyeGoal, const QvVector4* targetGoal, int32_t eyeOn,
                         float eyeRate, int32_t targetOn, float targetRate, float roll) {
    const bool snap = (GetCameraFlags() & CAM_FLAG_SNAP) != 0;
    QvVector4 eye = *eyeGoal, target = *targetGoal;
    // A point that is switched off or snapped counts as arrived, so only points being eased can
    // delay the flag.
    bool eyeArrived = true, targetArrived = true;
    if (eyeOn != 0 && !snap) {
        QvVector4 current;
        GetEye(&current);
        eyeArrived = StepToward(&eye, &current, eyeGoal, eyeRate) == 0;
    }
    if (targetOn != 0 && !snap) {
        QvVector4 current;
        GetTarget(&current);
        targetArrived = StepToward(&target, &current, targetGoal, targetRate) == 0;
    }
    // Blend only sets this bit. Whoever waits for a new arrival has to clear it beforehand.
    if (eyeArrived && targetArrived) SetCameraFlags(~0u, CAM_FLAG_ARRIVED);
    ApplyEyeTarget(&eye, &target, int32_t(roll * CamVec::kUnitsPerDegree));
}

void TCameraState::StepEyeTarget(const QvVector4* eyeGoal, const QvVector4* targetGoal, float eyeRate,
                                 float roll) {
    QvVector4 current, eye;
    GetEye(&current);
    StepToward(&eye, &current, eyeGoal, eyeRate);
    ApplyEyeTarget(&eye, targetGoal, int32_t(roll * CamVec::kUnitsPerDegree));
}

void TCameraState::ApplyEyeTarget(const QvVector4* eyeIn, const QvVector4* targetIn, int32_t angle) {
    QvVector4 eye = *eyeIn, target = *targetIn, previous = m_owner->GetLastView().eye;
    PointToWorld(&eye);
    PointToWorld(&target);
    PointToWorld(&previous);
    // The sweep starts at the last view's eye to catch walls crossed since then. The floor is
    // tested afterwards, at the x and z the wall test left.
    WallSweep(&previous, &eye);
    FloorTest(&eye, 1.0f);
    HyCamera* camera = GetGameCamera();
    if (camera == nullptr) return;
    QvVector4 up;
    camera->GetUpVector(&up);
    const QvVector4 d = CamVec::Sub(target, eye);
    // Looking straight along the up vector leaves no sideways axis. With up (0, 1, 0) and the
    // target right below the eye, d.x and d.z are 0, so the target moves 0.01 in x.
    if (std::fabs(up.x - d.x) < 0.001f && std::fabs(up.z - d.z) < 0.001f) target.x += 0.01f;
    camera->Set(CamVec::AsVec(eye), CamVec::AsVec(target), QvAngle(angle));
}
