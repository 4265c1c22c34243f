// The shape base: pose setters and readers.
#include "game/collision/hit_shape/hit_shape.h"

#include "graphics/lib/math/qv_rotation_convert.h"

// Holds the pose and last hit result that the concrete shapes share. Constructors start with an
// empty result and a pose whose matrices are still unbuilt, which the derived constructors then
// build. Setters replace one half of the pose, keep the other and rebuild at once.
CHitShape::CHitShape() : m_Result{} { SShapeTransform::Init(&m_Transform); }

CHitShape::CHitShape(const QvVector4* position, const QvQuaternion* rotation) : m_Result{} {
    SShapeTransform::Init(&m_Transform, position, rotation);
}

CHitShape::CHitShape(const QvVector4* position, const QvAngleVector* angles) : m_Result{} {
    SShapeTransform::Init(&m_Transform, position, angles);
}

void CHitShape::SetPosition(const QvVector4* position) {
    // The cast picks the quaternion overload, since a bare nullptr would fit the angle overload
    // equally well. Null means the rotation is kept.
    SShapeTransform::Set(&m_Transform, position, static_cast<const QvQuaternion*>(nullptr));
    SShapeTransform::Update(&m_Transform);
}

void CHitShape::SetRotation(const QvQuaternion* rotation) {
    SShapeTransform::Set(&m_Transform, nullptr, rotation);
    SShapeTransform::Update(&m_Transform);
}

void CHitShape::SetAngles(const QvAngleVector* angles) {
    // The angles are turned into a quaternion, the only form of rotation that is stored.
    SShapeTransform::Set(&m_Transform, nullptr, angles);
    SShapeTransform::Update(&m_Transform);
}

// Derived from the quaternion, so the angles may differ from those given to SetAngles while
// describing the same rotation.
void CHitShape::GetAngles(QvAngleVector* out) const {
    qvQuatToEulerYXZ(out, &m_Transform.m_Rotation);
}
