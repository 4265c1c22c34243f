// The camera task's per-frame services for its states: flags, display of
// the own character, the post-effect extra parameter, view angle, moving
// time, the saved view, the choice of the duel view and the queries.
#include <algorithm>

#include "engine/post_effect/post_effect.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/camera/camera_state.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/scene_fx/scene_effect_ctrl.h"
#include "graphics/objects/camera/hy_camera.h"

namespace {

// Does the camera task's upkeep around its states and answers queries about them. TCamera::Main
// runs the Update methods, whose results reach the states through the flag word, the moving time
// and the Game camera. ChooseKind turns the own character's condition into a view number when an
// exclusive state ends. SaveView and RestoreView bracket such a state and switch the duel hold on
// and off. Finish records the view that Main puts back at its start and from which the next wall
// sweep begins.
constexpr int32_t kFovyFloors[4] = {4187, 3277, 2367, 1456};

}  // namespace

CZp* TCamera::GetLookedAtChara() const { return GetPlayerChara(GetTargetPlayer()); }

// The tests run in order of priority and the first match wins. A moving character that is also
// damaged gets 1 or 9, not 10, because the moving test comes first.
int32_t TCamera::ChooseKind() const {
    const CZp* own = GetOwnChara();
    if (own == nullptr) return 1;
    const uint32_t attributes = own->GetAttributes();
    const int32_t id = own->GetActionState();
    if ((attributes & (ZpAction::kAttrHiding | ZpAction::kAttrWaiting)) || id == ZpAction::GoOffRecover) {
        return 4;
    }
    if (id == ZpAction::MoveRecover || (attributes & ZpAction::kAttrDown)) {
        // The constructor sets m_scriptedPlayer to the own slot, so 15 is the answer until that
        // field is changed.
        return m_scriptedPlayer == GetSlot() ? 15 : 4;
    }
    if (attributes & ZpAction::kAttrBaseAction) return 1;
    if (attributes & ZpAction::kAttrMoving) return own->IsTargetable() ? 1 : 9;
    // Sliding without the shoot attribute falls through to the tests below.
    if (own->IsSliding() && (attributes & ZpAction::kAttrShoot)) return 11;
    if (own->IsQuickZoom()) return 3;
    if (attributes & ZpAction::kAttrDamaged) return 10;
    return 1;
}

// Each call masks out one bit and sets it again or not, so the other bits survive. These three
// bits are rewritten every time, and a value set elsewhere lasts only until the next update.
// Without a character they keep their last state.
void TCamera::UpdateFlags() {
    const CZp* own = GetOwnChara();
    if (own == nullptr) return;
    SetCameraFlags(~CAM_FLAG_KEEP_TARGET, own->IsVanishing() ? uint32_t(CAM_FLAG_KEEP_TARGET) : 0u);
    SetCameraFlags(~CAM_FLAG_NOT_AIMABLE, own->IsTargetableNow() ? 0u : uint32_t(CAM_FLAG_NOT_AIMABLE));
    SetCameraFlags(~CAM_FLAG_HOLD_ALL, own->GetMotionRequest() == 0 ? uint32_t(CAM_FLAG_HOLD_ALL) : 0u);
}

void TCamera::UpdateDisplay() {
    CZp* own = GetOwnChara();
    if (own == nullptr) return;
    // -1 means no decision: in slots other than 0 the character's display is left alone unless the
    // scripted flag below forces it on.
    int32_t display = -1;
    if (GetSlot() == 0) {
        QvVector4 eye = CamVec::Make(0, 0, 0), part;
        if (HyCamera* camera = GetGameCamera()) camera->GetPosition(&eye);
        GetPartPosition(own, 2, &part);
        // Closer than 5 to the eye the character would fill the view, so it is hidden, except in
        // kind 16.
        display = CamVec::Distance(eye, part) < 5.0f && m_mainKind != 16 ? 0 : 1;
        if (m_mainKind == 2 || (m_mainKind == 3 && own->GetPoseKind() == 2) ||
            (m_mainKind == 11 && own->GetStanceMode() == 2)) {
            display = 0;
        }
    }
    // Tested last so that it overrides both the distance and the hiding views.
    if (m_scriptedFlag != 0 && m_scriptedPlayer == GetSlot()) display = 1;
    if (display >= 0 && display != own->GetDisp()) own->SetDisp(display);
}

void TCamera::UpdatePostExtra() {
    // The effect is called only when the switch changes; a new value given while the switch stays
    // the same is not passed on.
    if (m_postExtraOn == m_postExtraApplied) return;
    if (m_postExtraOn != 0) {
        PostEffect_SetAfterimage(m_postExtraValue);
    } else {
        PostEffect_ClearAfterimage();
    }
    m_postExtraApplied = m_postExtraOn;
}

void TCamera::UpdateFovy() {
    if (GetCameraFlags() & CAM_FLAG_NO_FOVY) return;
    // Two degrees for each unit of frame step, in the camera's angle units.
    const float step = TCameraState::FrameStep() * 2.0f * CamVec::kUnitsPerDegree;
    const CZp* looked = GetLookedAtChara();
    const CZp* own = GetOwnChara();
    const float standard = float(kStandardFovy);
    if (looked != nullptr && looked->IsDamaged() && own != nullptr && own->IsTargetable()) {
        // Maps the remaining count to a table index: 1 or less gives 0 (4187), 3 gives 2 (2367), 4
        // or more gives 3 (1456).
        const float count = std::clamp(looked->GetRemainCount() - 1.0f, 0.0f, 3.0f);
        // Narrows step by step but never below the floor. When the count drops and the floor rises
        // above the current angle, the angle takes the new floor at once.
        m_fovy = std::max(m_fovy - step, float(kFovyFloors[int32_t(count)]));
    } else if (m_fovy < standard) {
        m_fovy = std::min(m_fovy + step, standard);
    } else {
        m_fovy = std::max(m_fovy - step, standard);
    }
    // m_fovy stays a float so that fractions of a step add up between frames; only the value
    // handed over is cut to a whole number.
    TCameraHandle::SetFovy(int32_t(m_fovy));
}

void TCamera::UpdateMoveTime() {
    const CZp* looked = GetLookedAtChara();
    if (looked == nullptr) return;
    // ScreenRate adds this time divided by 2000, so the target follows faster the longer the
    // motion lasts. A turn starts the count again.
    m_moveTime = looked->IsMoving() ? m_moveTime + TCameraState::FrameStep() : 0.0f;
    if (looked->GetActionState() == ZpAction::MoveTurn) m_moveTime = 0.0f;
}

void TCamera::SaveView() {
    // Stands before the main state test, so the scene effect stops even when there is no view to
    // save.
    TSceneEffectCtrl::Stop(g_CtrlGenerate != nullptr ? g_CtrlGenerate->sceneEffect : nullptr);
    if (m_mainState == nullptr) return;
    m_savedView = m_lastView;
    GetView(&m_savedCamera);
    SetCameraFlags(~0u, CAM_FLAG_HOLD_DUEL);
}

// The duel hold is lifted in either case; with restore 0 the camera just stays where the exclusive
// state left it.
void TCamera::RestoreView(int32_t restore) {
    if (m_mainState != nullptr && restore != 0) {
        m_lastView = m_savedView;
        SetView(&m_savedCamera);
    }
    SetCameraFlags(~CAM_FLAG_HOLD_DUEL, 0);
}

// Works on the two cameras directly, so world values pass over without the area matrix.
void TCamera::MainPost() {
    HyCamera* game = GetGameCamera();
    HyCamera* glare = GetSceneCamera(5);
    if (game == nullptr || glare == nullptr) return;
    QvVector4 eye, target, up;
    game->GetPosition(&eye);
    game->GetTarget(&target);
    game->GetUpVector(&up);
    glare->SetPosition(CamVec::AsVec(eye));
    glare->SetTarget(CamVec::AsVec(target));
    glare->SetUpVector(CamVec::AsVec(up));
    glare->SetFovy(game->GetFovy());
    glare->SetAspect(game->GetAspect());
    glare->SetNear(game->GetNear());
    glare->SetFar(game->GetFar());
}

// Stored in local terms, so the view moves along with the character's area until it is converted
// back.
void TCamera::Finish() { GetView(&m_lastView); }

// The same phase differs by kind: phase 3 gives mode 3 in kind 2 but mode 1 in kind 3. Phases not
// named, 0 included, give 2.
int32_t TCamera::GetMode() const {
    if (m_mainState == nullptr) return 0;
    const int32_t phase = m_mainState->GetZoomPhase();
    if (m_mainKind == 2) return phase == 1 ? 1 : (phase == 3 || phase == 4 ? 3 : 2);
    if (m_mainKind == 3) return phase == 1 || phase == 3 ? 1 : (phase == 5 || phase == 7 ? 3 : 2);
    return 0;
}

int32_t TCamera::GetZoomAim(QvVector4* out) const {
    if (m_mainKind != 3 || m_mainState == nullptr || m_mainState->GetZoomPhase() <= 1) return 0;
    return m_mainState->GetAimPoint(out) != 0 ? 1 : 0;
}

int32_t TCamera::IsScriptedArrived() const {
    return m_exclusiveKind == 20 && m_exclusiveState != nullptr ? m_exclusiveState->IsArrived() : 0;
}

void TCamera::SetEyeTarget(const QvVector4* eye, const QvVector4* target) {
    if (eye != nullptr) m_scriptedEye = *eye;
    if (target != nullptr) m_scriptedTarget = *target;
}

void TCamera::SnapToDefault(int32_t eyeOn, int32_t targetOn, int32_t upReset, int32_t pullBack) {
    QvVector4 eye, target;
    GetDefaultEye(&eye, 2);
    GetDefaultTarget(&target, 2, 1, 3);
    // Moves the eye 32 straight away from the target: eye z 100 and target z 0 give 132.
    if (pullBack != 0) eye = CamVec::Add(eye, CamVec::Scale(CamVec::Normalize(CamVec::Sub(eye, target)), 32.0f));
    if (eyeOn != 0) {
        QvVector4 world = eye, previous = m_lastView.eye;
        PointToWorld(&world);
        PointToWorld(&previous);
        // Sweeping from the last view's eye keeps the jump from passing through a wall. The floor
        // test follows because the wall may shift x and z.
        WallSweep(&previous, &world);
        FloorTest(&world, 1.0f);
        PointToLocal(&world);
        SetEye(&world);
    }
    if (targetOn != 0) SetTarget(&target);
    if (upReset != 0) SetUpXYZ(0, 1.0f, 0);
}
