// Cameras: eye, target, up vector, roll, view angle, aspect and clip
// distances in a look-at camera record, with a view matrix rebuilt only after
// a change; moves, turns and orbits; camera motions applied absolutely or on
// top of the own view; mirror views; projection of world points to the screen
// and visibility tests of points and spheres.
#pragma once

#include <cstdint>

#include "graphics/lib/camera/qv_camera.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"
#include "graphics/objects/resource/hy_resource.h"

class HyCameraMotion;
class HyScreen;

// The camera's inner object: the look-at record (kind 383) with the caches
// of its eye, target and up vector, the view matrix and its dirty flag.
struct HyCameraHolder {
    uint32_t kind = QV_CAMERA_UP_VECTOR;
    QvCameraData* record = nullptr;
    QvVector4 eye{};
    QvVector4 target{};
    QvVector4 up{};
    QvMatrix view{};
    QvCameraData data{};
    QvAngle roll = 0;
    int32_t words[2] = {0, 0};
    int32_t dirty = 1;

    // Eye (0, 0, 0), target (0, 0, 1), up derived through the roll form with
    // roll 0; view angle 8191, aspect 4/3, near 1, far 10000; dirty.
    HyCameraHolder();
    // Everything but the record pointer, which stays on the own record.
    void CopyFrom(const HyCameraHolder& other);
};

inline constexpr QvAngle HY_CAMERA_DEFAULT_FOVY = 8191;

class HyCamera : public HyResource {
public:
    HyCamera();
    HyCamera(const QvVector* eye, const QvVector* target, QvAngle roll);
    // Keeps the private copy of the data; the camera is the default one.
    HyCamera(const void* data, size_t size);
    explicit HyCamera(const HyCamera* other);
    ~HyCamera() override;
    HyCamera(const HyCamera&) = delete;
    HyCamera& operator=(const HyCamera&) = delete;

    // Setting and reading. Setters of eye, target, up vector and roll mark
    // the view dirty; the lens setters do not.
    void SetPosition(const QvVector* eye);
    void SetPositionXYZ(float x, float y, float z);
    void SetTarget(const QvVector* target);
    void SetTargetXYZ(float x, float y, float z);
    // Sets the record again through the roll form, which rebuilds the up
    // vector from eye and target.
    void SetRoll(QvAngle angle);
    // Turns the up vector about the view direction.
    void AddRoll(QvAngle angle);
    void SetUpVector(const QvVector* up);
    void SetUpVectorXYZ(float x, float y, float z);
    void Set(const QvVector* eye, const QvVector* target, QvAngle roll);
    void SetPositionTarget(const QvVector* eye, const QvVector* target);
    // Target = eye + R (0, 0, -distance), R the rotation by angles[0..2]
    // about X, Y, Z in Z, Y, X order.
    void SetTargetByAngles(const QvAngle angles[3], float distance);
    void SetPositionAndAngles(const QvVector* eye, const QvAngle angles[3], float distance);
    void SetPositionAnglesRoll(const QvVector* eye, const QvAngle angles[3], float distance,
                               QvAngle roll);
    // Eye = the matrix's translation, target = matrix x (0, 0, -distance).
    void LookAlongMatrix(const QvMatrix* matrix, float distance);
    // The values with w = 1.0.
    void GetPosition(QvVector4* out) const;
    void GetTarget(QvVector4* out) const;
    void GetUpVector(QvVector4* out) const;
    const QvVector4* GetPositionPtr() const;
    const QvVector4* GetTargetPtr() const;
    const QvVector4* GetUpVectorPtr() const;
    QvAngle GetRoll() const;
    void GetRollTo(QvAngle* out) const;
    // Vertical view angle, 65536 units per turn.
    void SetFovy(QvAngle angle);
    QvAngle GetFovy() const;
    // Vertical angle = 2 atan(tan(angle / 2) / aspect).
    void SetHorizontalFov(QvAngle angle);
    void SetAspect(float aspect);
    float GetAspect() const;
    void SetNear(float value);
    float GetNear() const;
    void SetFar(float value);
    float GetFar() const;
    // Copies the other's holder; 0 when either has none, else 1.
    int Copy(const HyCamera* other);
    // The record from camera data of the given form (255, 383, 639, 3135);
    // form 255 also sets the roll; other forms leave the record as it is.
    void SetFromRecord(uint32_t form, const QvCameraData* params);
    uint32_t GetKind() const;
    QvCameraData* GetRecord() const;
    // Marks the view dirty; 0 without a holder.
    int Invalidate();

    // Moving, world space.
    void Move(const QvVector* v);
    void MoveXYZ(float x, float y, float z);
    void MoveX(float d);
    void MoveY(float d);
    void MoveZ(float d);
    void MoveEye(const QvVector* v);
    void MoveEyeXYZ(float x, float y, float z);
    void MoveTarget(const QvVector* v);
    void MoveTargetXYZ(float x, float y, float z);
    void MoveEx(float x, float y, float z, int eye, int target);
    // Moving along the camera's right, up and forward axes.
    void MoveLocal(const QvVector* v);
    void MoveLocalXYZ(float r, float u, float f);
    void MoveRight(float r);
    void MoveUp(float u);
    void MoveForward(float f);
    void MoveLocalEye(float r, float u, float f);
    void MoveLocalTarget(float r, float u, float f);
    void MoveLocalEx(float r, float u, float f, int eye, int target);
    // Turning about the eye: x about the right axis, y about the turned
    // view's up axis, then z as roll.
    void Turn(const QvAngle angles[3]);
    void TurnXYZ(QvAngle x, QvAngle y, QvAngle z);
    void TurnX(QvAngle x);
    void TurnY(QvAngle y);
    void TurnZ(QvAngle z);
    // Orbiting the target: y about world Y, x in the vertical plane, then z
    // as roll.
    void Orbit(const QvAngle angles[3]);
    void OrbitXYZ(QvAngle x, QvAngle y, QvAngle z);
    void OrbitX(QvAngle x);
    void OrbitY(QvAngle y);
    void OrbitZ(QvAngle z);

    // The view matrix, rebuilt first when dirty; null without a holder.
    const QvMatrix* GetViewMatrixPtr();
    void GetViewMatrix(QvMatrix* out);
    // The pose of the motion at its frame; with keepAspect the camera's
    // aspect stays. 1 (nothing for a null motion).
    int ApplyMotion(const HyCameraMotion* motion, int keepAspect);
    // View = the motion's view at its frame x the own view, kept until the
    // next change. 1 (nothing for a null motion).
    int ApplyMotionRelative(const HyCameraMotion* motion);
    // View = view x the mirror through the plane ax + by + cz + d = 0, kept
    // until the next change; 0 without a holder.
    int SetReflection(float a, float b, float c, float d);
    int SetReflectionVec(const QvVector4* plane);

    // Projection onto the given screen, or the current draw context's; 0
    // without one. 1 when the point lies between near and far and its
    // screen position inside the viewport.
    int ProjectPoint(const QvVector* point, float* x, float* y, const HyScreen* screen = nullptr);
    int ProjectPointVec(const QvVector* point, QvVector4* out, const HyScreen* screen = nullptr);
    int IsPointVisible(const QvVector* point, const HyScreen* screen = nullptr);
    // Conservative: 0 only when the sphere lies wholly outside.
    int IsSphereVisible(const QvVector* centre, float radius, const HyScreen* screen = nullptr);

    HyCameraHolder* GetHolder() const { return m_holder; }

private:
    void Build();
    void Changed() { m_holder->dirty = 1; }
    void Refresh() const;
    // 1 inside the viewport, 0 outside, -1 when nothing is written (no
    // view, no screen, or the point outside near and far).
    int Project(const QvVector* point, float* x, float* y, const HyScreen* screen);
    void SetTwistForm(QvAngle roll);
    void Offset(const QvVector& d, bool eye, bool target);
    void OffsetLocal(float r, float u, float f, bool eye, bool target);

    HyCameraHolder* m_holder = nullptr;
};

// The mirror of the plane (a, b, c, d): a, b, c and d divided by
// a^2 + b^2 + c^2 (0 when that is not above 0, out unwritten).
int HyReflectionMatrix(QvMatrix* out, float a, float b, float c, float d);
