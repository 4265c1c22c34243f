// Stands in for the object layer's cameras until they are built: eye,
// target and up vector only (no view matrix, no projection).
#pragma once

#include "framework/core/object.h"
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

private:
    QvVector m_eye;
    QvVector m_target;
    QvVector m_up;
};
