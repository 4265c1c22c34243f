// Camera records and view matrices: four kinds of camera data (look-at with
// a twist angle, with an up vector, with an up point, and Euler rotation),
// their view and projection matrices, conversion to the up-vector form,
// record sizes and the editing operations applied to a record in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

// Camera kinds.
enum : uint32_t {
    QV_CAMERA_TWIST = 0xFF,        // eye, target, twist angle
    QV_CAMERA_UP_VECTOR = 0x17F,   // eye, target, up vector
    QV_CAMERA_UP_POINT = 0x27F,    // eye, target, up point (up = up point - eye)
    QV_CAMERA_EULER = 0xC3F,       // eye, order word, rotation angles
};

// Rotation order words of Euler cameras. Any other word gives the view of
// order 0.
enum : int32_t {
    QV_CAMERA_ORDER_XYZ = 0,  // Rx(-ax) Ry(-ay) Rz(-az) T(-eye)
    QV_CAMERA_ORDER_XZY = 1,  // Rx(-ax) Rz(-az) Ry(-ay) T(-eye)
    QV_CAMERA_ORDER_ZXY = 4,  // Rz(-az) Rx(-ax) Ry(-ay) T(-eye)
};

struct QvCameraLookAt {
    QvVector target;
    union {
        QvAngle twist;     // kind 0xFF
        QvVector up;       // kind 0x17F
        QvVector upPoint;  // kind 0x27F
    };
};

struct QvCameraEuler {
    int32_t order;
    QvAngle angles[3];  // about X, Y, Z
};

// Camera data, little-endian file record: 48 bytes for kinds 0xC3F and 0xFF,
// 56 for the others.
struct QvCameraData {
    uint32_t word0;  // copied, not read
    QvAngle fov;     // vertical field of view
    float aspect;
    float nearDist;
    float farDist;
    QvVector eye;
    union {
        QvCameraLookAt aim;   // look-at kinds
        QvCameraEuler euler;  // kind 0xC3F
    };
};
static_assert(sizeof(QvCameraData) == 56 && std::is_standard_layout_v<QvCameraData>);
static_assert(offsetof(QvCameraData, eye) == 20 && offsetof(QvCameraData, aim) == 32 &&
              offsetof(QvCameraLookAt, up) == 12);

struct QvCamera {
    uint32_t kind;
    QvCameraData* data;
};

// 48 for kinds 0xC3F and 0xFF, 56 for every other kind.
int32_t qvCameraDataSize(uint32_t kind);

// World-to-eye matrix by kind; any other kind leaves out unwritten.
void qvCameraViewMatrix(QvMatrix* out, const QvCamera* camera);
void qvCameraViewTwist(QvMatrix* out, const QvCameraData* data);
void qvCameraViewUpVector(QvMatrix* out, const QvCameraData* data);
void qvCameraViewUpPoint(QvMatrix* out, const QvCameraData* data);
void qvCameraViewEuler(QvMatrix* out, const QvCameraData* data);
// Rows 0, 1, 2 of the 3x3 part are the axes, translation k = -(axis k . eye),
// elements 3, 7, 11 are 0 and element 15 is 1.
void qvMtxViewFromAxes(QvMatrix* out, const QvVector* eye, const QvVector* x, const QvVector* y,
                       const QvVector* z);

// To the up-vector form (kind 0x17F layout: eye, target, up): words 0..7
// copied, then target and up by kind; any other kind gives words 0..7 only.
void qvCameraToLookAt(QvCameraData* out, const QvCamera* camera);
// qvMtxPerspective of (fov, aspect, near, far) for the four kinds, of all
// zeros for any other kind.
void qvCameraProjection(QvMatrix* out, const QvCamera* camera);

// Editing operations on a record in place (look-at kinds; eye, target and up
// vector). Rotations about an axis use qvMtxRotationAxis. Where target and
// eye coincide the dolly operations have no direction and change nothing;
// so does qvCameraAdvanceXZ when they differ only in y.
void qvCameraRoll(QvCameraData* data, QvAngle angle);
void qvCameraPitch(QvCameraData* data, QvAngle angle);
void qvCameraYaw(QvCameraData* data, QvAngle angle);
void qvCameraOrbitUp(QvCameraData* data, QvAngle angle);
void qvCameraOrbitPitch(QvCameraData* data, QvAngle angle);
void qvCameraOrbitY(QvCameraData* data, QvAngle angle);
void qvCameraDollyEye(QvCameraData* data, float distance);
void qvCameraDollyTarget(QvCameraData* data, float distance);
void qvCameraAdvanceXZ(QvCameraData* data, float distance);
void qvCameraMove(QvCameraData* data, float a, float b, float c);
