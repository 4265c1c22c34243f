// The runtime camera (tag "SPCM"): eye, target and up vector with a look-at
// view matrix recomputed on demand, a roll, and the projection values.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_maths_types.h"
#include "effects/base/object/lck_object.h"

class LckCamera : public LckHeapObject {
public:
    // Eye (0, 0, 200), target the origin, up (0, 1, 0), view angle 8190,
    // near 1, far 10000; dirty, not changed.
    LckCamera();

    // Each setter marks the camera dirty and changed.
    void SetEye(float x, float y, float z);
    void SetEye(const LckVec3* v);
    void SetTarget(float x, float y, float z);
    void SetTarget(const LckVec3* v);
    void SetUp(float x, float y, float z);
    void SetUp(const LckVec3* v);
    // Four words out.
    void GetEye(LckVec3* out) const { *out = m_eye; }
    void GetTarget(LckVec3* out) const { *out = m_target; }
    void GetUp(LckVec3* out) const { *out = m_up; }

    void CopyRoll(int32_t* out) const { *out = m_roll; }
    int32_t GetRoll() const { return m_roll; }
    // The up vector of that roll about the eye-to-target line (the graphics
    // library's twist camera), stored as the up vector; the roll field
    // becomes 0.
    void SetRoll(int32_t roll);
    void AddRoll(int32_t delta) { SetRoll(m_roll + delta); }

    // Recomputes the view matrix when dirty.
    void Refresh();
    void GetViewMatrix(LckMatrix* out);
    const LckMatrix* ViewMatrix();

    // The changed flag, cleared; MarkChanged sets it (projection edits).
    int32_t TakeChanged();
    int32_t IsChanged() const { return m_changed; }
    void MarkChanged() { m_changed = 1; }

    // Projection values, read and written as fields: the view angle in
    // 16-bit angle units.
    int32_t viewAngle = 8190;
    float nearDist = 1.0f;
    float farDist = 10000.0f;
    float aspect = 4.0f / 3.0f;

private:
    void Touch() { m_dirty = m_changed = 1; }

    LckMatrix m_view;
    LckVec3 m_eye = {0.0f, 0.0f, 200.0f, 1.0f};
    LckVec3 m_target = {0.0f, 0.0f, 0.0f, 1.0f};
    LckVec3 m_up = {0.0f, 1.0f, 0.0f, 0.0f};
    int32_t m_roll = 0;
    int32_t m_dirty = 1;
    int32_t m_changed = 0;
};
