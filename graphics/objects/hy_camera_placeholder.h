// Stands in for the object layer's cameras until they are built: eye,
// target and up vector, the look-at view matrix, view angle, aspect, near
// and far.
#pragma once

#include "framework/core/object.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class HyCamera : public PlObject {
public:
    HyCamera();

    void SetPosition(const QvVector* eye);
    void SetTarget(const QvVector* target);
    void SetUpVector(const QvVector* up);
    // The values with w = 1.0.
    void GetPosition(QvVector4* out) const;
    void GetTarget(QvVector4* out) const;
    void GetUpVector(QvVector4* out) const;
    // Copies the other camera's values into this one; 0 for a null camera.
    int Copy(const HyCamera* other);

    // The world-to-eye matrix of eye, target and up vector.
    const QvMatrix* GetViewMatrixPtr();
    void GetViewMatrix(QvMatrix* out);
    // Vertical view angle in 1/65536 turn (8191); 0 selects orthographic.
    void SetFovy(QvAngle angle) { m_fovy = angle; }
    QvAngle GetFovy() const { return m_fovy; }
    void SetAspect(float aspect) { m_aspect = aspect; }
    float GetAspect() const { return m_aspect; }
    void SetNear(float value) { m_near = value; }
    float GetNear() const { return m_near; }
    void SetFar(float value) { m_far = value; }
    float GetFar() const { return m_far; }

private:
    QvVector m_eye;
    QvVector m_target;
    QvVector m_up;
    QvMatrix m_view;
    QvAngle m_fovy = 8191;
    float m_aspect = 4.0f / 3.0f;
    float m_near = 1.0f;
    float m_far = 10000.0f;
};
