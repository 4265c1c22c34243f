// The slide views: the camera rolls out while the own character slides, its
// eye closing in after ten frames, and rolls back and steps out again after.
#include <algorithm>
#include <cmath>

#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/duel_views.h"

// Speed and acceleration have opposite signs, so the roll slows down as it goes out. The cover
// side mirrors both.
TCamStateSlide::TCamStateSlide(TCamera* owner, int32_t coverSide, int32_t kind)
    : TCameraState(owner, kind),
      m_rollSpeed(coverSide == 1 ? 3.0f : -3.0f),
      m_rollAccel(coverSide == 1 ? -0.15f : 0.15f) {}

TCamStateSlide::~TCamStateSlide() {
    SetUpXYZ(0, 1.0f, 0);
    SetFovy(TCamera::kStandardFovy);
    SetCameraFlags(~(CAM_FLAG_NO_FOVY | CAM_FLAG_ARRIVED), 0);
    // Withdraws the request only if this view still has one outstanding; Update clears the mark
    // when it has already done so.
    if (m_extraRequest != 0) m_owner->SetPostExtraRequest(0, 0.0f);
}

// At q = 1 on cover side 1 the roll goes to -3, then -5.85, then -8.55, while the speed falls by
// 0.15 each time. It stops once a further change would use up the remaining speed, leaving that
// remainder as the starting speed for RollBack.
void TCamStateSlide::RollOut(float q) {
    if (std::fabs(m_rollAccel * q) < std::fabs(m_rollSpeed)) {
        m_roll -= q * m_rollSpeed;
        m_rollSpeed += m_rollAccel * q;
    }
}

// Runs RollOut in reverse, with the speed growing again. When the next step would reach or pass
// upright, the roll is set to exactly 0 instead of overshooting.
void TCamStateSlide::RollBack(float q) {
    if (std::fabs(q * m_rollSpeed) < std::fabs(m_roll)) {
        m_roll += q * m_rollSpeed;
        m_rollSpeed -= m_rollAccel * q;
    } else {
        m_roll = 0.0f;
    }
}

void TCamStateSlide::Update() {
    const float q = FrameStep();
    if (StartOnce()) {
        SetCameraFlags(~0u, CAM_FLAG_NO_FOVY);
        m_eyeDistance = -32.0f;
        m_timer = 10.0f;
        if (m_kind == 11 && GetSlot() == 0) {
            m_owner->SetPostExtraRequest(1, 0.95f);
            m_extraRequest = 1;
        }
    }
    QvVector4 eye0, target0, target, eye;
    GetDefaultEyeTarget(&eye0, &target0, 2, 0);
    StepTargetToward(&target0, &target, 3.0f);
    // Placed before the stance handling below, so a change of m_eyeDistance shows in the next
    // update.
    PlaceOnViewLine(&eye0, &target, &eye, m_eyeDistance);

    const CZp* own = GetOwnChara();
    const int32_t stance = own != nullptr ? own->GetStanceMode() : 0;
    if (stance == 1 || stance == 2) {
        RollOut(q);
        // Closes in from -32 in steps of 2 per update and ends at -4, since -6 still passes the
        // test. The way back stops at -32 again.
        if (m_timer <= 0.0f && m_eyeDistance < -5.0f) m_eyeDistance += 2.0f;
        m_timer -= q;
    } else if (stance == 3 || stance == 4) {
        if (m_kind == 11 && stance == 3) {
            if (m_extraRequest != 0) {
                m_owner->SetPostExtraRequest(0, 0.0f);
                m_extraRequest = 0;
            }
            // Rearms the ten-frame wait only on the change from stance 2 to 3. Doing so on every
            // frame of stance 3 would keep the timer from running out.
            if (m_previousStance == 2) m_timer = 10.0f;
        }
        RollBack(q);
        // Kinds other than 11 step back out at once; kind 11 waits for its timer.
        const bool timerOut = m_kind != 11 || m_timer <= 0.0f;
        if (timerOut && m_eyeDistance > -32.0f) m_eyeDistance -= 2.0f;
        if (m_kind == 11) m_timer -= q;
    }
    StepEyeTarget(&eye, &target, m_eyeRate, m_roll);
    m_eyeRate = std::min(m_eyeRate + q * 0.1f, 1.0f);
    // Stored last, so that the next update can detect the change of stance.
    if (m_kind == 11) m_previousStance = stance;
}

void TCamStateSlideAim::PlaceOnViewLine(const QvVector4* from, const QvVector4* toward, QvVector4* out,
                                        float distance) {
    // Uses the base placement, not an offset to the side, and then lifts only the eye by 6; the
    // target keeps its height.
    TCameraState::PlaceOnViewLine(from, toward, out, distance);
    out->y += 6.0f;
}
