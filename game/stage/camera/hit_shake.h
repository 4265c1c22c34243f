// The hit shake (kind 5): an overlay beside the main state that shakes the
// Game camera when the own character is hit, in a direction chosen by the
// body part struck and with a size by the damage, decaying by 0.8 a cycle.
#pragma once

#include <cstdint>

#include "game/stage/camera/camera_state.h"

class TCamStateHitShake : public TCameraState {
public:
    // strength: damage x 10; pattern: the body part 1..14 (others give no
    // movement). The up vector is set upright.
    TCamStateHitShake(TCamera* owner, int32_t strength, int32_t pattern);
    // Moves the camera back by the shift it made and sets the up vector
    // upright (which removes the roll).
    ~TCamStateHitShake() override;
    void Update() override;

    float GetAmplitude() const { return m_amplitude; }
    int32_t GetCycles() const { return m_cycles; }
    float GetSideShift() const { return m_side; }
    float GetUpShift() const { return m_up; }

private:
    // This frame's increment of the oscillation.
    float Increment() const;
    void Apply(float c);

    int32_t m_pattern;
    int32_t m_cycles = 0;
    float m_angle = 0.0f;
    float m_step;
    float m_rollAngle = 0.0f;
    float m_rollStep;
    float m_amplitude;
    float m_side = 0.0f;
    float m_up = 0.0f;
    float m_forward = 0.0f;
};
