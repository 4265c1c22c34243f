// The library's current view: screen size and centre, viewport rectangle,
// near and far distances, the projection with its kind, the four side planes
// derived from them, and the volume tests against it.
//
// Volumes are tested in the view's eye space, looking down -Z: the matrix
// given with a volume carries it into that space. Test results:
// kQvViewOutside entirely outside; kQvViewInside entirely inside;
// kQvViewCrossNear / kQvViewCrossFar crossing the near / far plane (both may
// be set); 0 crossing side planes only.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

inline constexpr uint32_t kQvViewInside = 0x2;
inline constexpr uint32_t kQvViewCrossNear = 0x4;
inline constexpr uint32_t kQvViewCrossFar = 0x8;
inline constexpr uint32_t kQvViewOutside = 0x10;

// Projection kinds; any kind other than orthographic is perspective.
inline constexpr int32_t kQvProjectionOrtho = 1;

// A side plane (a, b): perspective planes measure a * (x or y) + b * z;
// orthographic ones hold an edge as a + b (see qvViewUpdatePlanes).
struct QvViewPlane {
    float a, b;
};

struct QvView {
    float screenWidth;
    float screenHeight;
    float centerX;  // half the width and height
    float centerY;
    float rect[4];        // left, top, right, bottom (screen units)
    float rectOffset[4];  // the same minus the centre
    float farPrim;        // far and near for the simple primitives
    float nearPrim;
    float farTest;  // far and near for the volume tests
    float nearTest;
    QvMatrix projection;  // as given, before the depth remapping of the upload
    int32_t projectionKind;
    QvViewPlane top, bottom, right, left;
    float screenFactor;  // scales the perspective builder's field of view
};

// The one process-wide view record. Before start-up everything is 0 but the
// screen factor, which is 1.
QvView* qvViewCurrent();

// Stores the rectangle (left, top, right, bottom) and its offsets from the
// centre, then recomputes the planes.
void qvViewSetRect(const float rect[4]);
// Stores both copies of near and far.
void qvViewSetNearFar(float near, float far);
// Stores the matrix and kind, recomputes the planes and loads the projection
// into OpenGL (qvViewLoadProjection).
void qvViewSetProjection(const QvMatrix* projection, int32_t kind);
// glMatrixMode(GL_PROJECTION) and glLoadMatrixf of the matrix with its depth
// row remapped from the library's range (near -1, far 0) to OpenGL's (-1 to
// 1): elements 2, 6, 10, 14 become 2 * m[i] + m[i + 1].
void qvViewLoadProjection(const QvMatrix* projection);
// The matrix qvViewLoadProjection loads.
void qvViewRemapDepth(QvMatrix* dst, const QvMatrix* src);
// Recomputes the side planes from the projection and its kind.
void qvViewUpdatePlanes();

void qvViewSetScreenFactorValue(float factor);
float qvViewGetScreenFactor();

// Sphere (centre, radius) carried by m into eye space.
uint32_t qvViewTestSphere(const QvVector* centre, const QvMatrix* m, float radius);
// 0 when radius is 0, else the sphere test with radius * factor.
uint32_t qvViewTestSphereFactor(const QvVector* centre, const QvMatrix* m, float radius,
                                float factor);
// 0 when radius is 0, else the sphere test with radius * qvMtxMaxScale(m).
uint32_t qvCullSphereEx(const QvVector* centre, float radius, const QvMatrix* m);
// Box with the given half extents along its own axes, tested by its extents
// projected through m (no corner transforms).
uint32_t qvViewTestBox(const QvVector* centre, float hx, float hy, float hz, const QvMatrix* m);

// sqrt(max(|c0|^2, |c1|^2, |c2|^2) + 2 * max(|c0.c1|, |c0.c2|, |c1.c2|)) of
// the axis columns: an upper bound of the largest scale m applies.
float qvMtxMaxScale(const QvMatrix* m);
