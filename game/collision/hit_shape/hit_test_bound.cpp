// Sphere tests and the bounding spheres of the primitive volumes.
#include <algorithm>
#include <cmath>

#include "game/collision/geometry/vec4_ops.h"
#include "game/collision/hit_shape/hit_test.h"
#include "game/collision/hit_shape/hit_test_frame.h"

namespace HitTest {

using namespace Vec4Ops;
using Frame::Local;

namespace {

// Distance from p to the segment from -L/2 to +L/2 along an axis (1 = Y,
// 0 = X).
float AxisSegmentDistance(const QvVector4& p, float length, int axis) {
    // The segment is centred on the local origin, so its ends lie at -half and +half.
    const float half = length * 0.5f;
    const float along = Component(p, axis);
    const auto onAxis = [axis](float s) {
        return axis == 1 ? Make(0.0f, s, 0.0f) : Make(s, 0.0f, 0.0f);
    };
    // Beyond either end the nearest point of the segment is that end, not a point on the endless
    // axis line.
    if (along < -half) return Distance(p, onAxis(-half));
    if (along > half) return Distance(p, onAxis(half));
    // A capsule without length is a sphere.
    if (length <= 0.0f) return Length(p);
    // Between the ends, the cross product's length is the perpendicular distance times the segment
    // length, so dividing leaves the distance. For axis Y, length 4 and p = (3, 1, 0), the cross
    // product of (3, 3, 0) and (0, 4, 0) has length 12, and 12 / 4 = 3.
    return Length(Cross(Sub(p, onAxis(-half)), onAxis(length))) / length;
}

int SphereCapsule(const QvVector4* centre, float radius, const CapsuleDims* dims,
                  SShapeTransform* t, int axis) {
    // Building the Local frame also updates the transform, so the matrices are current before the
    // point is carried in.
    const QvVector4 p = Local(t).PointIn(*centre);
    return AxisSegmentDistance(p, dims->length, axis) <= dims->radius + radius ? 1 : 0;
}

void Bounds(QvVector4* centre, float* radius, float value, SShapeTransform* t) {
    *centre = Local(t).Centre();
    *radius = value;
}

}  // namespace

// The comparison is strict: with radii 1 and 2, a centre 3 away misses and one 2.9 away hits.
int SphereBound(const QvVector4* centre, float a, float b, SShapeTransform* t) {
    return Length(Local(t).PointIn(*centre)) < a + b ? 1 : 0;
}

int SphereCapsuleY(const QvVector4* centre, float radius, const CapsuleDims* dims,
                   SShapeTransform* t) {
    return SphereCapsule(centre, radius, dims, t, 1);
}

int SphereCapsuleX(const QvVector4* centre, float radius, const CapsuleDims* dims,
                   SShapeTransform* t) {
    return SphereCapsule(centre, radius, dims, t, 0);
}

// Reaches the cap rim at the wider of the two radii, so the sphere encloses the ellipse whichever
// way it is stretched.
float CylinderBoundingRadius(const CylinderDims* dims) {
    const float half = dims->length * 0.5f, across = std::max(dims->radiusX, dims->radiusZ);
    return std::sqrt(half * half + across * across);
}

float CapsuleBoundingRadius(const CapsuleDims* dims) { return dims->length * 0.5f + dims->radius; }

// Takes a ready radius, which lets the cylinder and capsule classes pass the one they stored.
void SphereBounds(QvVector4* centre, float* radius, float sphereRadius, SShapeTransform* t) {
    Bounds(centre, radius, sphereRadius, t);
}

void CylinderBounds(QvVector4* centre, float* radius, const CylinderDims* dims,
                    SShapeTransform* t) {
    // Works the radius out from the dimensions on every call, for callers that hold no stored one.
    Bounds(centre, radius, CylinderBoundingRadius(dims), t);
}

void CapsuleBounds(QvVector4* centre, float* radius, const CapsuleDims* dims, SShapeTransform* t) {
    Bounds(centre, radius, CapsuleBoundingRadius(dims), t);
}

}  // namespace HitTest
