// The case's flight on the rocking deck: gravity, the spin and roll in the
// air, the slide with the deck's slope, settling after landing and the
// corners' contact with the floor; and its world matrix on the deck.
#include "game/gimmick/ship_case/gim_case_box.h"
#include "game/gimmick/deck/gim_deck.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr float kCaseGravity = -49.0f;
constexpr float kSpinStep = 4096.0f, kRollStep = 1280.0f;
constexpr float kCaseAmpDecay = 64.0f;
constexpr float kCaseSettleRate = 0.3f * 1536.0f, kCaseRestRate = 0.5f * 1536.0f;
constexpr float kCaseBounceKeep = -0.1f;
constexpr float kCaseDeckHalfDepth = 200.0f;

// The angle moved by at most rate towards the target, stopping at it.
int32_t Approach(int32_t angle, int32_t target, int32_t rate) {
    // The comparison is plain and does not wrap at a full turn. From 100 towards 1000 at rate 460
    // the angle goes to 560 and then stops at 1000, because 1020 would pass the target.
    if (angle < target) return angle + rate < target ? angle + rate : target;
    return angle - rate > target ? angle - rate : target;
}

}  // namespace

void CGimCaseBox::BuildWorldMatrix() {
    // The deck matrix comes first, so m_pos and the angles are relative to the deck and the case
    // rocks along with it.
    qvMtxTranslateXYZ(&m_matrix, GimDeckMatrix(), m_pos.x, m_pos.y, m_pos.z);
    qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
    UpdateParts();
    m_MatrixValid = 1;
}

void CGimCaseBox::Fly(float dt) {
    if (m_visible == 0 || m_MatrixValid == 0) return;
    // Without ground below, the whole step is left out, including the count of airborne frames.
    if (!FindGroundBelow(&m_Floor)) return;
    const float airborne = float(m_BounceFrames) / 60.0f;
    // m_BounceFrames counts the frames since the last touch, and the speed gained per frame grows
    // with its square: after 30 frames, 0.5 seconds, one frame adds -12.25.
    m_FallSpeed += kCaseGravity * airborne * airborne;
    m_pos.y += dt / 60.0f * m_FallSpeed;
    if (m_Bounces == 0) {
        m_rotY = GimSwingAngle(m_rotY, int32_t(float(m_SpinDir) * kSpinStep * dt), &m_SpinDir, m_SpinAmp);
        m_rotZ = GimSwingAngle(m_rotZ, int32_t(float(m_RollDir) * kRollStep * dt), &m_RollDir, m_RollAmp);
    }
    QvAngle pitch = 0, roll = 0;
    GimDeckTilt(&pitch, &roll);
    const double slope = GimDeckSlopeExcess(pitch, m_SlideBias);
    // A negative excess means no slide. Movement along z also stops outside the 200 units to
    // either side and during the third bounce state.
    if (slope >= 0.0 && m_pos.z > -kCaseDeckHalfDepth && m_pos.z < kCaseDeckHalfDepth && m_Bounces != 3)
        m_pos.z += float((pitch >= 0 ? slope : -slope) * double(dt));
    if (m_Bounces == 0) {
        const int32_t decay = int32_t(dt * kCaseAmpDecay);
        // The swing limits shrink by 64 per frame at a step of 1, so from 65536 they would reach
        // zero after 1024 frames in the air.
        m_SpinAmp = m_SpinAmp - decay > 0 ? m_SpinAmp - decay : 0;
        m_RollAmp = m_RollAmp - decay > 0 ? m_RollAmp - decay : 0;
    } else {
        const double side = GimDeckSlopeExcess(roll, m_SlideBias);
        if (side >= 0.0)
            m_pos.x = float(double(m_pos.x) - (roll >= 0 ? side : -side) * 0.2 * double(dt) * double(m_SlideFactor));
        Settle(dt);
    }
    TouchDown();
    ++m_BounceFrames;
}

void CGimCaseBox::Settle(float dt) {
    const int32_t rate = int32_t(dt * (m_Bounces == 4 ? kCaseRestRate : kCaseSettleRate));
    // After the first touch only Y and Z are turned; X keeps its angle until the second touch.
    if (m_Bounces == 1) {
        m_rotY = Approach(m_rotY, 0, rate);
        m_rotZ = Approach(m_rotZ, 0, rate);
        m_rotY = Approach(m_rotY, m_RestYaw, rate);
        return;
    }
    m_rotZ = Approach(m_rotZ, m_RestAngleZ, rate);
    m_rotX = Approach(m_rotX, m_RestAngleX, rate);
    m_rotY = Approach(m_rotY, m_RestYaw, rate);
}

// Each corner found below the floor lifts the case, and the matrix is rebuilt at once so that the
// next corner is measured from the raised case. On a level deck, corners 2 and 3 units deep lift
// it by 2 and then 1, not by 5.
void CGimCaseBox::TouchDown() {
    // The corners are taken from the case as it now stands.
    BuildWorldMatrix();
    bool touched = false;
    for (int32_t i = 0; i < GIM_CASE_CORNERS; ++i) {
        qvMtxTransformPoint(&m_WorldCorners[i], &m_matrix, &m_LocalCorners[i]);
        if (!FindGroundBelowPoint(&m_WorldCorners[i], &m_FloorPoints[i])) continue;
        if (m_WorldCorners[i].y > m_FloorPoints[i].y) continue;
        m_pos.y += m_FloorPoints[i].y - m_WorldCorners[i].y;
        BuildWorldMatrix();
        touched = true;
    }
    if (!touched) return;
    if (m_type == GIM_TYPE_CASE && m_Bounces <= 3) SoundPlaySe(kCueBounce);
    // The first three touches turn the speed round and keep a tenth of it, so -20 becomes 2. The
    // fourth sets the speed to zero and enters state 4, which is the last one.
    if (m_Bounces == 3) {
        m_Bounces = 4;
        m_FallSpeed = 0.0f;
    } else {
        m_FallSpeed *= kCaseBounceKeep;
        if (m_Bounces < 3) ++m_Bounces;
    }
    // Gravity is worked out from this count, so it has to start again from zero at each touch.
    m_BounceFrames = 0;
}
