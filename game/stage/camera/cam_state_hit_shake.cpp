// The hit shake: a damped oscillation added on top of the main state.
#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/hit_shake.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/objects/camera/hy_camera.h"

namespace {

// The three pattern groups do not overlap and together cover 1 to 14. A pattern outside them gets
// an increment of 0 and so moves nothing.
bool IsRollPattern(int32_t p) { return p == 2 || p == 13 || p == 14; }
bool IsSinePattern(int32_t p) { return p == 1 || p == 11 || p == 12; }
bool IsCosinePattern(int32_t p) { return p >= 3 && p <= 10; }

float Sin(float degrees) { return qvSin(QvAngle(int32_t(degrees * CamVec::kUnitsPerDegree))); }
float Cos(float degrees) { return qvCos(QvAngle(int32_t(degrees * CamVec::kUnitsPerDegree))); }

}  // namespace

TCamStateHitShake::TCamStateHitShake(TCamera* owner, int32_t strength, int32_t pattern)
    : TCameraState(owner, 5), m_pattern(pattern) {
    // The step is fixed at construction: 60 degrees per unit of frame step, so a cycle takes six
    // updates at a step of 1.
    m_step = m_rollStep = 60.0f * FrameStep();
    // Strength 0 gives an amplitude of 0.2, 300 gives 0.4 and 900 gives 0.8.
    m_amplitude = float(strength + 300) / 1200.0f * 0.8f;
    SetUpXYZ(0, 1.0f, 0);
}

TCamStateHitShake::~TCamStateHitShake() {
    // Moves the camera back by the sum of the offsets applied, so the shake leaves no displacement
    // behind. Roll is not part of that sum; resetting the up vector removes it.
    if (HyCamera* camera = GetGameCamera()) camera->MoveLocalXYZ(-m_side, -m_up, -m_forward);
    SetUpXYZ(0, 1.0f, 0);
}

// Returns the change of the curve over one step, not its value, because Apply moves the camera
// relative to where it is. Over a full cycle the changes cancel. The roll does the same with a
// fixed size: at 60 degrees a step it adds 0.75 at 0, 60 and 300 and takes 0.75 away at 120, 180
// and 240.
float TCamStateHitShake::Increment() const {
    if (IsSinePattern(m_pattern)) return Sin(m_angle + m_step) - Sin(m_angle);
    if (IsCosinePattern(m_pattern)) return Cos(m_angle + 180.0f + m_step) - Cos(m_angle + 180.0f);
    if (IsRollPattern(m_pattern)) {
        return m_rollAngle <= 90.0f || m_rollAngle > 270.0f ? m_rollStep / 80.0f : m_rollStep / -80.0f;
    }
    return 0.0f;
}

void TCamStateHitShake::Apply(float c) {
    HyCamera* camera = GetGameCamera();
    if (camera == nullptr) return;
    float side = 0.0f, up = 0.0f;
    switch (m_pattern) {
        case 2: case 13: case 14:
            camera->AddRoll(QvAngle(int32_t(c * CamVec::kUnitsPerDegree)));
            // Returns before the sums below, as a roll has no offset to move back.
            return;
        case 3: case 5: side = c; break;
        case 4: case 6: side = -c; break;
        case 7: case 9: side = c; up = c; break;
        case 8: case 10: side = -c; up = c; break;
        default: up = c; break;
    }
    camera->MoveLocalXYZ(side, up, 0.0f);
    m_side += side;
    m_up += up;
}

void TCamStateHitShake::Update() {
    StartOnce();
    Apply(m_amplitude * Increment());
    float& angle = IsRollPattern(m_pattern) ? m_rollAngle : m_angle;
    angle += IsRollPattern(m_pattern) ? m_rollStep : m_step;
    // The amplitude drops only at the end of a cycle, for example 0.4, 0.32, 0.256. Changing it
    // within a cycle would keep the increments from cancelling.
    if (angle >= 360.0f) {
        angle -= 360.0f;
        m_amplitude *= 0.8f;
        ++m_cycles;
    }
    // The shake runs for at least one full cycle and then goes on for as long as the own character
    // is still reacting to the hit. Without a character it ends after the first cycle.
    if (m_cycles > 0) {
        const CZp* own = GetOwnChara();
        if (own == nullptr || !own->IsHitReacting()) {
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            m_phase = 2;
        }
    }
}
