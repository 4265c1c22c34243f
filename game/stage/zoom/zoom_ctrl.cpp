// The zoom controller's state machine and target selection.
#include "game/stage/zoom/zoom_ctrl.h"

#include <cmath>

#include "board/backup/backup_mgr.h"
#include "engine/maths/project_to_screen.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/input_frame.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/game_main/set_up_access.h"
#include "game/flow/game_data/game_data.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"

namespace {

// Runs one player's aim lock from frame to frame. Main waits for the set-up, copies the fix times
// from the character and from then on calls RunFrame, which either counts down a running hold or
// asks SelectTarget for a verdict. SelectTarget rewrites the target point, object and range level
// and may move the lock point; RunFrame turns its answer of 0, 1 or 2 into a restarted countdown,
// a countdown towards zoom-on, or a hold.
QvVector4 ZoomPartPosition(const CZp* chara, int32_t part) {
    QvMatrix m;
    chara->GetPartMatrix(&m, part);
    return QvVector4{m.m[12], m.m[13], m.m[14], 1.0f};
}

// Target type of a character slot 0..2 (3: none).
int32_t ZoomTypeOfSlot(int32_t slot) { return slot >= 0 && slot <= 2 ? slot + 1 : 0; }

float ZoomFrameAdvance() { return CFrameTimer::GetScaledStep(); }

}  // namespace

TZoomCtrl* TZoomCtrl::Create(MlTask* parent, int32_t player) { return new TZoomCtrl(parent, player); }

TZoomCtrl::TZoomCtrl(MlTask* parent, int32_t player) : ApTask(parent), m_player(player) {
    LifeBullet::SetStatus(player, 1);
    if (CBackupMgr::IsNarrowScreen() == 1) m_windowX = m_windowY = 60;
}

CZp* TZoomCtrl::Chara() const { return CCharaMgr::GetPlayerChara(m_player); }

void TZoomCtrl::RestartCountdown() { m_fixCountdown = m_fixTimes[m_rangeLevel]; }

void TZoomCtrl::Main() {
    if (m_state == kWaiting) {
        if (SetUpIsReady() == 0) return;
        CZp* chara = Chara();
        if (chara == nullptr) {
            m_state = kInactive;
            return;
        }
        float words[12];
        chara->CopyZoomParams(words);
        // The twelve values form three groups of four with the fix time first, so levels 0, 1 and
        // 2 read words 0, 4 and 8.
        for (int32_t level = 0; level < 3; ++level) m_fixTimes[level] = words[level * 4];
        m_input = &chara->GetInput();
        RestartCountdown();
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
        m_state = kRunning;
    } else if (m_state == kRunning) {
        RunFrame();
    }
}

void TZoomCtrl::RunFrame() {
    const TCamera* camera = GetCameraTask(m_player);
    CZp* chara = Chara();
    if (camera == nullptr || chara == nullptr) {
        m_state = kInactive;
        return;
    }
    m_input = &chara->GetInput();
    // In this camera kind the target type just follows the camera's target player; countdown, hold
    // and zoom-on stay frozen as they were.
    if (camera->GetMainKind() == 3) {
        m_targetType = ZoomTypeOfSlot(TCameraHandle::GetTargetPlayerOf(m_player));
        return;
    }
    if (m_holdCounter > 0.0f) {
        m_holdCounter -= ZoomFrameAdvance();
        // A hold of 40 with a step of 1 returns here for 39 frames and falls through on the 40th.
        // Camera mode 0 or a blown-off character ends it early; either way the state is cleared
        // and selection resumes on the next frame.
        if (m_holdCounter > 0.0f && GetPlayerCameraMode(m_player) != 0 && !chara->IsBlownOff()) return;
        m_holdCounter = 0.0f;
        RestartCountdown();
        m_zoomOn = 0;
        m_targetType = kTargetNone;
        m_status = 0;
        return;
    }
    const int32_t s = SelectTarget();
    if (s == 1) {
        if (m_zoomOn == 0 || GetPlayerCameraMode(m_player) == 1) {
            const int32_t dx = m_input->x - m_lockX, dy = m_input->y - m_lockY;
            // With the zoom off, SelectTarget has just stored the current aim as the lock point,
            // so the window matters once the zoom is on in camera mode 1. With a window of 120, an
            // offset of 119 keeps the zoom and 120 drops it.
            if ((dx < 0 ? -dx : dx) >= m_windowX || (dy < 0 ? -dy : dy) >= m_windowY) {
                RestartCountdown();
                m_zoomOn = 0;
            } else {
                if (m_fixCountdown > 0.0f) {
                    if (GameDataGetZoomParamA() != 0) {
                        m_fixCountdown = 0.0f;
                    } else {
                        m_fixCountdown -= ZoomFrameAdvance();
                    }
                }
                if (m_fixCountdown <= 0.0f) {
                    m_fixCountdown = 0.0f;
                    const CZp* target = m_targetType >= 1 && m_targetType <= 3
                                            ? CCharaMgr::GetPlayerChara(m_targetType - 1)
                                            : nullptr;
                    const bool movingChara = target != nullptr && target->IsMoving();
                    // ParamB stops a moving character from raising the flag; the countdown rests
                    // at 0, so zoom-on follows as soon as a still-held target stops. A gimmick
                    // leaves target null and isn't delayed.
                    if (!(GameDataGetZoomParamB() != 0 && movingChara)) m_zoomOn = 1;
                }
            }
        }
    } else if (s == 2) {
        // Zoom flag and target type stay as they are; from the next frame the hold branch above
        // runs instead of SelectTarget.
        m_holdCounter = kHoldFrames;
    } else {
        RestartCountdown();
        m_zoomOn = 0;
        m_targetType = kTargetNone;
    }
    m_status = s;
}

float TZoomCtrl::ScreenDistance(const QvVector4& point) const {
    int32_t x = 0, y = 0;
    // 10000 fails the strict comparisons in SelectTarget, so a point that can't be projected is
    // not picked.
    if (ProjectToScreen(&x, &y, GetPlayerCamera(m_player), &point) == 0) return kCharaSearch;
    const float dx = float(x - m_input->x), dy = float(y - m_input->y);
    return std::sqrt(dx * dx + dy * dy);
}

int32_t TZoomCtrl::SelectTarget() {
    CZp* chara = Chara();
    const TCamera* camera = GetCameraTask(m_player);
    if (chara == nullptr || m_input == nullptr || GameDataGetZoomParamC() != 0) return 0;
    if (GameDataGetZoomParamA() != 0 && m_input->specialPressed == 0) return 0;
    if (camera != nullptr && camera->GetScriptedFlag() != 0) return 0;
    if (!chara->IsAttacking() || !chara->IsTargetable()) return 0;

    // Nearest other character on the screen.
    m_targetChara = 3;
    float best = kCharaSearch;
    for (int32_t c = 0; c < 3; ++c) {
        const CZp* other = c != m_player ? CCharaMgr::GetPlayerChara(c) : nullptr;
        if (other == nullptr) continue;
        const float d = ScreenDistance(ZoomPartPosition(other, 0));
        if (d < best) {
            m_targetChara = c;
            best = d;
        }
    }
    const QvVector4 own = ZoomPartPosition(chara, 0);
    const CZp* target = m_targetChara < 3 ? CCharaMgr::GetPlayerChara(m_targetChara) : nullptr;
    QvVector4 charaPoint{0.0f, -10000.0f, -10000.0f, 1.0f};
    float charaDistance = kCharaSearch;
    m_hideGimmickId = -1;
    if (target != nullptr) {
        const QvVector4 p0 = ZoomPartPosition(target, 0), p2 = ZoomPartPosition(target, 2);
        const float d0 = ScreenDistance(p0), d2 = ScreenDistance(p2);
        // The slot was picked by part 0 alone; the nearer of parts 0 and 2 then gives the point
        // and distance used from here on.
        charaPoint = d2 < d0 ? p2 : p0;
        charaDistance = d2 < d0 ? d2 : d0;
        const CGimBase* hide = target->IsMoving() ? target->FindNearGimmick(2) : target->GetBaseGimmick();
        if (hide != nullptr) m_hideGimmickId = hide->GetHideSeq();
    }

    // Nearest zoomable gimmick off the character's own area, last registered first.
    float gimDistance = kGimmickSearch;
    int32_t gimId = -1;
    QvVector4 gimPoint{0, 0, 0, 1.0f};
    void* gimObject = nullptr;
    const int32_t ownArea = chara->GetAreaNo();
    for (int32_t i = GimMgrGetCount() - 1; i >= 0; --i) {
        CGimBase* gim = GimMgrGetAt(i);
        if (gim == nullptr) continue;
        int32_t area = gim->GetAreaNo();
        // Area 0 is mapped to an area other than the character's own (2 for own area 1, else 1),
        // so such a gimmick passes the area test below.
        if (area == 0) area = ownArea == 1 ? 2 : 1;
        void* object = gim->GetZoomObject();
        const float d = area == ownArea || object == nullptr ? kCharaSearch : ScreenDistance(*gim->GetPosition());
        // Excluded gimmicks carry 10000 and can't beat the starting 5000; the strict test leaves a
        // tie with the one met first.
        if (d < gimDistance) {
            gimDistance = d;
            gimId = gim->GetHideSeq();
            gimPoint = *gim->GetPosition();
            gimObject = object;
        }
    }

    const bool hideGimmick = gimId != -1 && gimId == m_hideGimmickId;
    bool gimmickWins;
    if (hideGimmick && target != nullptr && !target->IsHiding() && gimDistance < charaDistance) {
        gimmickWins = true;
    } else {
        // A tie goes to the gimmick: both at 80 pixels picks it. The gimmick tied to the target
        // character is barred here and can win just through the branch above, when strictly nearer
        // and the character is not hiding.
        gimmickWins = !(charaDistance < gimDistance) && gimId != -1 && !hideGimmick;
    }
    int32_t chosenType;
    if (gimmickWins) {
        chosenType = kTargetGimmick;
        m_targetPoint = gimPoint;
        m_targetObject = gimObject;
        best = gimDistance;
    } else {
        chosenType = ZoomTypeOfSlot(m_targetChara);
        m_targetPoint = charaPoint;
        // A non-null mark, not an address: it must not be dereferenced.
        m_targetObject = reinterpret_cast<void*>(intptr_t(1));
        // When the target's own hide gimmick is nearer but lost, its distance counts for the
        // character: with the character at 70 pixels and the gimmick at 20, the radius test below
        // sees 20.
        best = charaDistance < gimDistance ? charaDistance : gimDistance;
    }
    const float countdownBefore = m_fixCountdown;
    m_rangeLevel = ZoomRangeLevel(&own, &m_targetPoint);
    m_zoomGimmickId = gimId;

    // Using the trigger mid-countdown returns 0, which makes RunFrame restart it: with a fix time
    // of 30, a countdown at 12 is thrown away, while an untouched 30 passes.
    if (countdownBefore > 0.0f && countdownBefore < m_fixTimes[m_rangeLevel] &&
        (m_input->triggerHeld != 0 || m_input->triggerPressed != 0)) {
        return 0;
    }
    if (LifeBullet::GetBullets(m_player) <= 0 || m_input->onScreen == 0) return 0;
    if (chosenType != kTargetGimmick && target != nullptr && (target->IsMoving() || target->IsSliding()) &&
        !target->IsBlownOff() && GetPlayerCameraMode(m_player) == 3) {
        return 2;
    }
    if (m_zoomOn == 0) {
        // The limit shrinks with range: 100, 50 and about 33 pixels for levels 0, 1 and 2. It is
        // not tested once the zoom is on, so the lock point then stays where it was taken.
        if (best >= kAimRadius / float(m_rangeLevel + 1)) return 0;
        m_lockX = m_input->x;
        m_lockY = m_input->y;
        m_targetType = chosenType;
    }
    // With the zoom on, the type may move from a gimmick to the character side but is not moved
    // the other way.
    if (m_targetType == kTargetGimmick && chosenType != kTargetGimmick) m_targetType = chosenType;
    return 1;
}

void TZoomCtrl::SetTestTarget(int32_t rangeLevel, int32_t targetType, const QvVector4& point) {
    m_state = kRunning;
    m_rangeLevel = rangeLevel;
    m_targetType = targetType;
    m_targetPoint = point;
}

void TZoomCtrl::SetTestZoom(int32_t zoomOn, float holdCounter, float fixCountdown, float fixTime) {
    m_state = kRunning;
    // Stored under the current level, so SetTestTarget has to run first when another level is
    // wanted.
    m_fixTimes[m_rangeLevel] = fixTime;
    m_zoomOn = zoomOn;
    m_holdCounter = holdCounter;
    m_fixCountdown = fixCountdown;
}
