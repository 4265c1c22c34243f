// The camera task: creation, requests and the per-frame switch of states.
#include "game/stage/camera/camera_task.h"

#include "engine/post_effect/post_effect.h"
#include "game/flow/game_data/game_data.h"
#include "game/stage/camera/camera_state.h"
#include "game/stage/camera/camera_state_factory.h"
#include "game/stage/camera/camera_vec.h"
#include "graphics/objects/camera/hy_camera.h"

namespace {

// Keeps up to three views side by side, main, overlay and exclusive, and switches them on request.
// RequestState only notes the kind and arguments in one shared set of fields, so a later request
// replaces an earlier one. Main then puts the last view back, runs the upkeep, retires finished
// states, refreshes the flags and finally applies requests. Kinds accepted here replace the main
// state.
bool IsMainKind(int32_t kind) {
    switch (kind) {
        case 1: case 2: case 3: case 4: case 8: case 9: case 10: case 11: case 12: case 15: case 21:
            return true;
        default:
            return false;
    }
}

// These run beside a main state that is held meanwhile. Kind 16 is left out because it also takes
// over the main kind and has its own branch in ApplyMainRequest.
bool IsExclusiveKind(int32_t kind) {
    switch (kind) {
        case 6: case 7: case 13: case 14: case 17: case 18: case 19: case 20:
            return true;
        default:
            return false;
    }
}

bool IsFinished(const TCameraState* state) {
    return state != nullptr && (state->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
}

}  // namespace

TCamera* TCamera::Create(MlTask* parent, int32_t slot) { return new TCamera(parent, slot); }

TCamera::TCamera(MlTask* parent, int32_t slot) : ApTask(parent), TCameraHandle(slot) {
    // Clears the shared values of all slots, not just this one, so flags set before a camera is
    // created are lost.
    ResetModule();
    m_scriptedPlayer = slot;
    if (HyCamera* camera = GetGameCamera()) {
        const QvVector4 eye = CamVec::Make(0, 99999.0f, 0), target = CamVec::Make(0, 99999.0f, -1.0f);
        camera->Set(CamVec::AsVec(eye), CamVec::AsVec(target), 0);
        // The factor is 65536 / 360, angle units per degree: 60 degrees give about 10922.7.
        camera->SetFovy(QvAngle(GameDataGetCameraFov() * 182.04443f));
    }
}

// The loop ends only because a deleted child leaves the parent's list.
TCamera::~TCamera() {
    PostEffect_ClearAfterimage();
    // The states go first: their destructors still reach this task.
    while (MlTask* child = GetFirstChild()) delete child;
}

void TCamera::RequestState(int32_t kind, int32_t a, int32_t b) {
    m_requestKind = kind;
    m_requestA = a;
    m_requestB = b;
    if (kind == 5) {
        m_overlayRequest = 1;
    } else {
        m_mainRequest = 1;
    }
}

// Only marks the exclusive state as finished; Main removes it later, unless
// CAM_FLAG_KEEP_EXCLUSIVE is set.
void TCamera::ApplyRequest() {
    if (m_exclusiveState != nullptr) {
        m_exclusiveState->SetStatusWord(m_exclusiveState->GetStatusWord() | ML_TASK_STATUS_FINISHED);
    }
}

// Takes the holder's address so that the pointer is cleared together with the kill and cannot be
// used afterwards.
void TCamera::KillState(TCameraState** holder) {
    if (*holder == nullptr) return;
    (*holder)->Kill();
    *holder = nullptr;
}

void TCamera::Main() {
    // The call that sees the start flag returns as well, so upkeep and requests begin one call
    // later.
    if (m_runState == 0) {
        if (m_startFlag != 0) {
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_runState = 1;
        }
        return;
    }
    // Undoes whatever moved the eye or target after Finish recorded them.
    SetEye(&m_lastView.eye);
    SetTarget(&m_lastView.target);
    TCameraHandle::SetFovy(m_lastView.fovy);

    if (m_displayEnable != 0) UpdateDisplay();
    UpdatePostExtra();
    UpdateFovy();
    UpdateMoveTime();

    if (IsFinished(m_overlayState)) {
        KillState(&m_overlayState);
        m_prevOverlayKind = m_overlayKind;
        m_overlayKind = 0;
    }
    if (!(GetCameraFlags() & CAM_FLAG_KEEP_EXCLUSIVE) && IsFinished(m_exclusiveState)) {
        KillState(&m_exclusiveState);
        if (m_mainState != nullptr) {
            // Kind 7 on the scripted player's own slot keeps its final view; other exclusive views
            // give way to the saved one.
            RestoreView(m_exclusiveKind == 7 && m_scriptedPlayer == GetSlot() ? 0 : 1);
            const int32_t kind = ChooseKind();
            // A request made here is applied further down in the same call. After kind 16 it is
            // certain, as ChooseKind never returns 16.
            if (kind != m_mainKind) RequestState(kind, 0, 0);
        }
        m_exclusiveKind = 0;
    }

    UpdateFlags();

    if (m_overlayRequest != 0) {
        // A later request may have overwritten the kind; the overlay is then dropped instead of
        // being built from another view's arguments.
        if (m_requestKind == 5) {
            KillState(&m_overlayState);
            m_overlayState = CameraStateCreate(this, 5, m_requestA, m_requestB);
            if (m_overlayState != nullptr) {
                m_prevOverlayKind = m_overlayKind;
                m_overlayKind = 5;
            }
        }
        m_overlayRequest = 0;
    }
    // On false the request and its arguments stay for the next call.
    if (m_mainRequest != 0 && ApplyMainRequest()) {
        m_mainRequest = 0;
        m_requestA = 0;
        m_requestB = 0;
    }
}

bool TCamera::ApplyMainRequest() {
    const int32_t kind = m_requestKind;
    if (IsMainKind(kind)) {
        KillState(&m_mainState);
        m_mainState = CameraStateCreate(this, kind, m_requestA, m_requestB);
        if (m_mainState != nullptr) {
            m_prevMainKind = m_mainKind;
            m_mainKind = kind;
        }
        return true;
    }
    // Kind 0 removes the main and overlay views and leaves an exclusive one alone.
    if (kind == 0) {
        KillState(&m_mainState);
        KillState(&m_overlayState);
        m_prevOverlayKind = m_overlayKind;
        m_overlayKind = 0;
        m_prevMainKind = 0;
        m_mainKind = 0;
        return true;
    }
    if (IsExclusiveKind(kind)) {
        // The old exclusive state goes in this call, and false keeps the request pending so that
        // the new one is made in the next.
        if (m_exclusiveState != nullptr) {
            KillState(&m_exclusiveState);
            return false;
        }
        // Saved before the new state exists, so that its construction cannot alter the view to
        // return to.
        SaveView();
        m_exclusiveState = CameraStateCreate(this, kind, m_requestA, m_requestB);
        // Both pair views are recorded as 14, so comparisons with m_exclusiveKind need only that
        // number.
        if (m_exclusiveState != nullptr) m_exclusiveKind = kind == 13 ? 14 : kind;
        return true;
    }
    // Unlike the other exclusive kinds it replaces a running one within the same call. The main
    // state object stays, held by the duel flag, while m_mainKind reads 16.
    if (kind == 16) {
        SaveView();
        KillState(&m_exclusiveState);
        m_exclusiveState = CameraStateCreate(this, kind, m_requestA, m_requestB);
        if (m_exclusiveState != nullptr) {
            m_exclusiveKind = 16;
            m_prevMainKind = m_mainKind;
            m_mainKind = 16;
        }
        return true;
    }
    return false;
}
