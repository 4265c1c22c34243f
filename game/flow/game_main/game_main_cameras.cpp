// The game main's camera directors: each player's camera from its
// character's action state, and the end views when a battle or stage ends.
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_main/game_main.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_state.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/scene/scene_table.h"
#include "game/stage/zoom/zoom_ctrl.h"

namespace {

// Matches no case in the switch of DirectEndCameras, so a fighter without a wish is passed over.
constexpr int32_t kNoView = -1;

// Requests the state unless the camera is in it already.
void DirectorRequest(TCamera* camera, int32_t state) {
    // The directors ask for a state frame after frame; without this test the same state would be
    // requested anew each time.
    if (camera->GetMainKind() != state) camera->RequestState(state, 0, 0);
}

int32_t DirectorActionState(int32_t slot) {
    const CZp* chara = CCharaMgr::GetPlayerChara(slot);
    return chara != nullptr ? chara->GetActionState() : 61;
}

// The end view a camera runs (0: none).
int32_t EndViewOf(int32_t n) {
    const TCamera* camera = GetCameraTask(n);
    if (camera == nullptr) return 0;
    const int32_t kind = camera->GetExclusiveKind();
    switch (kind) {
        // These are the kinds DirectEndCameras can request. A new end view has to be listed here
        // too, or its checks for a view already running would miss it.
        case 6: case 7: case 13: case 14: case 18: case 19: return kind;
        default: return 0;
    }
}

// The slot camera 0 shows.
int32_t ShownSlotOf0() { return TCameraHandle::GetTargetPlayerOf(0); }

void RequestEnd(int32_t n, int32_t state, int32_t a, int32_t b) {
    if (TCamera* camera = GetCameraTask(n)) camera->RequestState(state, a, b);
}

}  // namespace

// Works down three layers: an exclusive view keeps the camera to itself, then a change of zoom is
// settled, and only then does the fighter's action choose the state. The slot indexes arrays of
// three, so it must be 0 to 2.
void TGameMain::DirectCamera(int32_t slot) {
    TCamera* camera = GetCameraTask(slot);
    if (camera == nullptr) return;
    if (camera->GetExclusiveKind() != 0) {
        // Action state 21 on slot 0 or 1 marks the exclusive state finished; the ordinary choice
        // resumes once the camera no longer reports an exclusive kind.
        if (DirectorActionState(0) == 21 || DirectorActionState(1) == 21) {
            if (TCameraState* attached = camera->GetExclusiveState()) {
                attached->SetStatusWord(attached->GetStatusWord() | ML_TASK_STATUS_FINISHED);
            }
        }
        return;
    }
    const int32_t zoomOn = TZoomCtrl::IsZoomOn(slot);
    if (zoomOn != m_zoomSeen[slot]) {
        if (zoomOn != 0) {
            if (camera->GetMainKind() == 2) {
                // Zoom counts as seen only when the camera is really in state 2. Until then the
                // request is repeated on each call and the action is not looked at. Zoom going off
                // needs no such wait.
                m_zoomSeen[slot] = zoomOn;
            } else {
                camera->RequestState(2, 0, 0);
                return;
            }
        } else {
            m_zoomSeen[slot] = zoomOn;
        }
    }
    const CZp* chara = CCharaMgr::GetPlayerChara(slot);
    if (chara == nullptr) return;
    const int32_t a = chara->GetActionState();
    // The first test that fits wins, so the order is part of the rule. An action that fits none
    // leaves the camera in its present state.
    if (chara->IsHiding() || chara->IsWaiting() || a == 28) {
        DirectorRequest(camera, 4);
    } else if (chara->IsBaseAction()) {
        // While zoom is on, a base action must not pull the camera out of state 2.
        if (zoomOn == 0) DirectorRequest(camera, 1);
    } else if (chara->IsMoving()) {
        DirectorRequest(camera, chara->IsTargetable() ? 8 : 9);
    } else if (a == 29 || a == 30) {
        DirectorRequest(camera, 11);
    } else if (a == 52 || a == 53 || a == 54) {
        DirectorRequest(camera, 12);
    } else if (chara->IsQuickZoom()) {
        DirectorRequest(camera, 3);
    } else if (chara->IsDamaged()) {
        DirectorRequest(camera, 10);
    } else if (m_scoreView == 0 && chara->IsBlownOff() && !chara->IsDown() && a == 18 &&
               CZp::IsAttackType(chara->GetHitInfo()->hitType)) {
        // Applies only where StageReady set m_scoreView to 0. Elsewhere action 18 is answered by
        // DirectEndCameras with view 7.
        DirectorRequest(camera, 4);
    } else if (a == 23 || a == 24 || a == 46) {
        DirectorRequest(camera, 4);
    }
    // DirectEndCameras compares against this to spot a new action. The early returns above skip
    // it, so an action begun under an exclusive view still counts as new there.
    m_lastAction[slot] = a;
}

// First notes the view each fighter calls for, then grants the first one that no running view
// blocks. One call starts one view at most, and a blocked wish falls through to the next slot in
// the order.
bool TGameMain::DirectEndCameras() {
    int32_t wanted[3] = {kNoView, kNoView, kNoView};
    int32_t arg[3] = {};
    const int32_t playMode = GameDataGetStatus(GAME_STATUS_PLAY_MODE);
    const int32_t outcome = GameDataGetStatus(GAME_STATUS_OUTCOME);
    for (int32_t i = 0; i < 3; ++i) {
        const CZp* chara = CCharaMgr::GetPlayerChara(i);
        if (chara == nullptr) continue;
        const int32_t code = GameDataGetLinkPlayMode(i);
        if (code == 1 || code == 2) {
            m_endCamerasArmed = 0;
            if (playMode != 0) {
                if (outcome == 1) wanted[i] = 13;
                if (outcome == 2) wanted[i] = 14;
            } else if (outcome == 1) {
                const int32_t kind = SceneGetKind();
                // Example: scene kind 9 gives view 19 and kind 3 gives view 18. Scene flag 0x100
                // suppresses both.
                if ((SceneGetFlags(GetSceneNo()) & 0x100) == 0) wanted[i] = kind >= 8 && kind <= 10 ? 19 : 18;
            } else if (outcome == 2) {
                wanted[i] = 14;
            }
        }
        const int32_t s = chara->GetActionState();
        // Only the change into an action counts, so a fighter staying in 15 or 18 asks once.
        // Coming after the outcome choice, it replaces a view picked there.
        if (s != m_lastAction[i]) {
            if (s == 15) wanted[i] = 6;
            if (m_scoreView != 0 && s == 18) {
                wanted[i] = 7;
                arg[i] = chara->GetScoreValue();
            }
        }
        m_lastAction[i] = s;
    }
    int32_t order[3] = {1, 0, 2};
    // With role 1 in a linked battle slots 0 and 1 trade priority; slot 2 comes last either way.
    if (GameDataGetStatus(GAME_STATUS_LINK_BATTLE) != 0 && CPrivateNetworkMgr::GetRole() == 1) {
        order[0] = 0;
        order[1] = 1;
    }
    const int32_t view0 = EndViewOf(0), view1 = EndViewOf(1), view2 = EndViewOf(2);
    const auto anyIs = [&](int32_t a, int32_t b) {
        return view0 == a || view0 == b || view1 == a || view1 == b || view2 == a || view2 == b;
    };
    for (int32_t i : order) {
        switch (wanted[i]) {
            case 7:
                if (anyIs(7, 6)) break;
                RequestEnd(0, 7, i, arg[i]);
                RequestEnd(1, 7, i, arg[i]);
                return true;
            case 6:
                if (anyIs(7, 6)) break;
                RequestEnd(0, 6, i, 0);
                RequestEnd(1, 6, i, 0);
                return true;
            case 13:
                // Views 13 and 14 run as a pair, one on each camera. A running view 6 or 7 on
                // camera 0 is cut short only if that camera shows slot 0; case 14 has the same
                // rule for slot 1.
                if (view0 == 13 || view1 == 14 || (ShownSlotOf0() != 0 && (view0 == 6 || view0 == 7))) break;
                RequestEnd(0, 13, i, 0);
                RequestEnd(1, 14, i, 0);
                return true;
            case 14:
                if (view0 == 14 || view1 == 13 || (ShownSlotOf0() != 1 && (view0 == 6 || view0 == 7))) break;
                RequestEnd(0, 14, i, 0);
                RequestEnd(1, 13, i, 0);
                return true;
            case 18:
            case 19:
                if (view0 == wanted[i]) break;
                RequestEnd(0, wanted[i], i, 0);
                return true;
            default:
                break;
        }
    }
    return false;
}
