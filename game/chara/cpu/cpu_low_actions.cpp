// The computer player's low actions: each writes the frame's input and
// reports when it is done; give-ups set the give-up flag and finish it.
#include <bit>
#include <cstring>

#include "engine/maths/project_to_screen.h"
#include "framework/app/screen_mode.h"
#include "game/chara/cpu/cpu_controller.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/chara/think/think_rank.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_frame_step.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "graphics/lib/math/qv_random.h"

using namespace ZpAction;

namespace {

constexpr float kShotGiveUp = 120.0f;
constexpr float kMoveStartGiveUp = 60.0f;
constexpr float kJumpLastGiveUp = 60.0f;
constexpr float kZoomGiveUp = 300.0f;
constexpr float kArriveGiveUp = 1200.0f;
constexpr float kArriveNear = 50.0f;
constexpr int32_t kZoomPart = 2;
constexpr int32_t kZoomedCameraMode = 3;
constexpr int32_t kGimmickScatter = 50;  // -25 .. 24 pixels

// Aim offsets travel in the int32_t params as raw float bits, so this reinterprets them and
// converts nothing: 0x3F800000 gives 1.0f.
float WordFloat(int32_t word) { return std::bit_cast<float>(word); }

// The high end is inclusive, so the cursor may sit at m_width itself, the value the right-edge
// flag also writes.
int32_t Clamp(int32_t v, int32_t high) { return v < 0 ? 0 : v > high ? high : v; }

}  // namespace

// RunLowActions indexes this table by type, so its order must match CpuLowType entry for entry.
const CCpuController::LowHandler CCpuController::kLowHandlers[CPU_LOW_TYPES] = {
    &CCpuController::LowWait,        &CCpuController::LowShotEnemy,
    &CCpuController::LowShotGimmick, &CCpuController::LowJumpDefense,
    &CCpuController::LowJumpAttack,  &CCpuController::LowNormalZoom,
    &CCpuController::LowQuickZoom,   &CCpuController::LowRawInput,
    &CCpuController::LowMoveStart,   &CCpuController::LowMoveEnd,
    &CCpuController::LowStateEnd,    &CCpuController::LowStateWait,
};

// Each call adds a frame step, so a handler should reach it once per frame. With steps of 1.0 and
// a limit of 120, the 120th call gives up. The time runs on across phases unless counterF is
// reset.
bool CCpuController::GiveUpAfter(CpuLowAction* low, float frames) {
    low->counterF += ZpFrameAdvance();
    if (low->counterF < frames) return false;
    m_giveUp = 1;
    return true;
}

void CCpuController::PressPedal(int32_t pedal) {
    if (pedal == 0) {
        m_current.pedalAPressed = m_current.pedalAHeld = 1;
    } else {
        m_current.pedalBPressed = m_current.pedalBHeld = 1;
    }
}

bool CCpuController::Project(const QvVector4& point, int32_t* x, int32_t* y) const {
    HyCamera* camera = m_owner != nullptr ? GetPlayerCamera(m_owner->GetCharaSlot()) : nullptr;
    return camera != nullptr && ProjectToScreen(x, y, camera, &point) != 0;
}

// The offset is added directly to the bone position, so it does not turn with the bone. Without a
// rival or a camera the result is false, and the caller picks its own fallback point.
bool CCpuController::ProjectRivalPart(int32_t part, const float* offset, int32_t* x,
                                      int32_t* y) const {
    const CZp* rival = Rival();
    if (rival == nullptr) return false;
    QvVector4 p;
    rival->GetBonePosition(&p, rival->GetPartBone(part));
    if (offset != nullptr) {
        p.x += offset[0];
        p.y += offset[1];
        p.z += offset[2];
    }
    p.w = 1.0f;
    return Project(p, x, y);
}

// The spread d is centred on zero: d = 20 gives -10 to 9 pixels, and d = 1 gives no offset. The
// floor of 1 keeps the random range from being empty after the halving. At visibility 0 the drawn
// offset is doubled, so the same 20 reaches from -20 to 18 in steps of 2.
void CCpuController::ShotJitter(int32_t* dx, int32_t* dy) const {
    PlayerStatus status{};
    PlayerSync::GetStatus(&status, 0);
    int32_t d = ThinkRank::Jitter(m_owner->GetCharaType(), ThinkRank::Current(),
                                  status.byte[PLAYER_STATUS_PLAY_TYPE] == 1);
    if (ScreenModeGet() == 1) d /= 2;
    if (d < 1) d = 1;
    *dx = static_cast<int32_t>(qvRandomInt(uint32_t(d))) - d / 2;
    *dy = static_cast<int32_t>(qvRandomInt(uint32_t(d))) - d / 2;
    if (GetVisibility() == 0) {
        *dx *= 2;
        *dy *= 2;
    }
}

void CCpuController::SetCursor(int32_t x, int32_t y) {
    m_current.x = static_cast<int16_t>(Clamp(x, m_width));
    m_current.y = static_cast<int16_t>(Clamp(y, m_height));
}

// Blends the target with the point stored by the previous shot. With accuracy 0.75, a target x of
// 400 and a stored x of 200, the cursor lands at 350. An accuracy of 1 hits the target exactly.
void CCpuController::AimAndFire(int32_t x, int32_t y) {
    x = Clamp(x, m_width);
    y = Clamp(y, m_height);
    const float a = ThinkRank::Accuracy(ThinkRank::Current());
    m_current.x = static_cast<int16_t>(float(x) * a + float(m_cursorX) * (1.0f - a));
    m_current.y = static_cast<int16_t>(float(y) * a + float(m_cursorY) * (1.0f - a));
    m_current.onScreen = 1;
    m_current.triggerPressed = 1;
    QvVector4 point;
    int32_t object = 0;
    // The pick uses the blended cursor, not the wanted target, because that is where the shot
    // would go. A gimmick in the owner's own area cancels the trigger and sets m_friendly, yet the
    // cursor still moves there.
    if (m_owner->PickGunAt(float(m_current.x), float(m_current.y), &point, &object) != 0) {
        const CGimBase* gimmick = GimMgrFindByCollider(object);
        if (gimmick != nullptr && gimmick->GetAreaNo() == m_owner->GetAreaNo()) {
            m_current.triggerPressed = 0;
            m_friendly = 1;
        }
    }
    m_cursorX = m_current.x;
    m_cursorY = m_current.y;
}

// counterF starts at the wait length and counts down. With steps of 1.0, a wait of 3 ends on its
// third frame, and a wait of 0 still takes one.
int CCpuController::LowWait(CpuLowAction* low) {
    low->counterF -= ZpFrameAdvance();
    return low->counterF > 0.0f ? 0 : 1;
}

// Takes at least two frames: phase 0 rests the cursor on the body part until the owner can shoot,
// then the next frame fires with offset and jitter added. If the part can't be projected, the
// screen centre is used. The action finishes even when AimAndFire cancels the trigger.
int CCpuController::LowShotEnemy(CpuLowAction* low) {
    const float offset[3] = {WordFloat(low->param[1]), WordFloat(low->param[2]),
                             WordFloat(low->param[3])};
    int32_t x = m_width / 2, y = m_height / 2;
    if (low->phase == 0) {
        if (!ProjectRivalPart(low->param[0], nullptr, &x, &y)) {
            x = m_width / 2;
            y = m_height / 2;
        }
        SetCursor(x, y);
        m_current.onScreen = 1;
        if (m_owner->CanShoot()) {
            low->phase = 1;
            return 0;
        }
        return GiveUpAfter(low, kShotGiveUp) ? 1 : 0;
    }
    if (!ProjectRivalPart(low->param[0], offset, &x, &y)) {
        x = m_width / 2;
        y = m_height / 2;
    }
    int32_t dx = 0, dy = 0;
    ShotJitter(&dx, &dy);
    AimAndFire(x + dx, y + dy);
    return 1;
}

int CCpuController::LowShotGimmick(CpuLowAction* low) {
    if (low->phase == 0) {
        m_current.onScreen = 1;
        if (m_owner->CanShoot()) {
            low->phase = 1;
            return 0;
        }
        return GiveUpAfter(low, kShotGiveUp) ? 1 : 0;
    }
    CGimBase* gimmick = GimMgrGetAt(low->param[0]);
    if (gimmick == nullptr) return 1;
    const QvVector4* aim = gimmick->GetAreaPoint();
    if (aim == nullptr) return 1;
    const QvVector4 point{aim->x + WordFloat(low->param[1]), aim->y + WordFloat(low->param[2]),
                          aim->z + WordFloat(low->param[3]), 1.0f};
    int32_t x = 0, y = 0;
    // A target off the screen ends the action without a shot and without the give-up flag. The
    // test comes before the scatter, so a point near the border may be scattered past it and is
    // then clamped.
    if (!Project(point, &x, &y) || x < 0 || y < 0 || x >= m_width || y >= m_height) return 1;
    x += static_cast<int32_t>(qvRandomInt(kGimmickScatter)) - kGimmickScatter / 2;
    y += static_cast<int32_t>(qvRandomInt(kGimmickScatter)) - kGimmickScatter / 2;
    AimAndFire(x, y);
    return 1;
}

// Presses once to start the move, then waits for MoveLoop. counterI advances only in that state:
// its first frame presses again, its second leaves the pedal alone and finishes. One 120-frame
// limit covers both phases.
int CCpuController::LowJumpDefense(CpuLowAction* low) {
    if (GiveUpAfter(low, kShotGiveUp)) return 1;
    const int32_t state = m_owner->GetActionState();
    if (low->phase == 0) {
        if (state != MoveRecover) {
            PressPedal(low->param[0]);
            low->phase = 1;
        }
        return 0;
    }
    if (state == MoveLoop) {
        if (low->counterI % 2 == 0) PressPedal(low->param[0]);
        ++low->counterI;
    }
    return low->counterI >= 2 ? 1 : 0;
}

// Phase 0 waits until the owner is exposed, phase 1 starts the move, phase 2 presses in MoveLoop,
// and phase 3 presses once more and then spends a frame without a press before finishing.
int CCpuController::LowJumpAttack(CpuLowAction* low) {
    const int32_t state = m_owner->GetActionState();
    if (low->phase == 3) {
        if (GiveUpAfter(low, kJumpLastGiveUp)) return 1;
        if (low->counterI % 2 == 0) PressPedal(low->param[0]);
        ++low->counterI;
        return low->counterI >= 2 ? 1 : 0;
    }
    if (GiveUpAfter(low, kShotGiveUp)) return 1;
    switch (low->phase) {
        case 0:
            m_current.onScreen = 1;
            if (m_owner->IsExposed()) low->phase = 1;
            break;
        case 1:
            if (state != MoveRecover) {
                PressPedal(low->param[0]);
                low->phase = 2;
            }
            break;
        default:
            if (state == MoveLoop) {
                PressPedal(low->param[0]);
                low->phase = 3;
                // Phase 3 has its own 60-frame limit, so the time spent in the earlier phases must
                // not count against it.
                low->counterF = 0.0f;
            }
            break;
    }
    return 0;
}

int CCpuController::LowNormalZoom(CpuLowAction* low) {
    int32_t x = 0, y = 0;
    if (ProjectRivalPart(kZoomPart, nullptr, &x, &y)) SetCursor(x, y);
    m_current.onScreen = 1;
    if (GetPlayerCameraMode(m_owner->GetCharaSlot()) == kZoomedCameraMode) return 1;
    return GiveUpAfter(low, kZoomGiveUp) ? 1 : 0;
}

// Once the pedal is pressed, LowNormalZoom takes over with the same record, so its 300 frames
// include the two spent here.
int CCpuController::LowQuickZoom(CpuLowAction* low) {
    switch (low->phase) {
        case 0:
            m_current.onScreen = 1;
            low->phase = 1;
            break;
        case 1:
            PressPedal(low->param[0]);
            low->phase = 2;
            break;
        default:
            return LowNormalZoom(low);
    }
    return GiveUpAfter(low, kZoomGiveUp) ? 1 : 0;
}

// Replaces the whole frame input, including whatever ApplyInputFlags wrote just before. The
// assertion keeps the copy within both objects if either layout changes.
int CCpuController::LowRawInput(CpuLowAction* low) {
    static_assert(sizeof low->param == sizeof m_current);
    std::memcpy(&m_current, low->param, sizeof m_current);
    return 1;
}

// counterI limits the pedal press to the first frame; later frames just wait for movement. Bit 0
// of m_actFlag then lets Schedule call HoldMovePedal until LowMoveEnd clears it.
int CCpuController::LowMoveStart(CpuLowAction* low) {
    if (low->counterI == 0) {
        low->counterI = 1;
        if (low->param[0] == 0 && m_ownSense.nearKind0) PressPedal(0);
        if (low->param[0] == 1 && m_ownSense.nearKind1) PressPedal(1);
    }
    if (m_owner->IsMoving()) {
        m_actFlag |= 1;
        return 1;
    }
    return GiveUpAfter(low, kMoveStartGiveUp) ? 1 : 0;
}

int CCpuController::LowMoveEnd(CpuLowAction* low) {
    const CGimBase* base = m_owner->GetBaseGimmick();
    if (const QvVector4* hide = base != nullptr ? base->GetHidePos() : nullptr) {
        QvVector4 at;
        m_owner->GetWorldPosition(&at);
        const QvVector4& second = *hide;
        const float dx = second.x - at.x, dy = second.y - at.y, dz = second.z - at.z;
        // Compares squares, so the limit is 2500. The flag is cleared in the loaded record, which
        // frees the cursor from the next frame on.
        if (dx * dx + dy * dy + dz * dz < kArriveNear * kArriveNear)
            low->flags &= ~CPU_IN_KEEP_CURSOR;
    }
    // Destination 0 accepts any place; otherwise the base gimmick must carry the wanted sequence
    // number.
    const bool there =
        m_act.destination == 0 || (base != nullptr && base->GetHideSeq() == m_act.destination);
    if (there && (m_owner->IsHiding() || m_owner->IsWaiting())) {
        m_actFlag &= ~1;
        return 1;
    }
    // Giving up must also clear the moving bit, or the pedal could stay held for a move that has
    // been abandoned.
    if (GiveUpAfter(low, kArriveGiveUp)) {
        m_actFlag &= ~1;
        return 1;
    }
    return 0;
}

// Finishes at once if the owner is not in the state to begin with, so the state must already be
// running when this record starts.
int CCpuController::LowStateEnd(CpuLowAction* low) {
    if (m_owner->GetActionState() != low->param[0]) return 1;
    return GiveUpAfter(low, float(low->param[1])) ? 1 : 0;
}

// Reaching the limit finishes the action either way; the flag decides only whether that counts as
// a give-up.
int CCpuController::LowStateWait(CpuLowAction* low) {
    if (m_owner->GetActionState() == low->param[0]) return 1;
    low->counterF += ZpFrameAdvance();
    if (low->counterF < float(low->param[1])) return 0;
    if (!(low->flags & CPU_IN_LIMIT_OK)) m_giveUp = 1;
    return 1;
}
