// Exact and bounding tests of rays and spheres against the primitive volumes
// (sphere, elliptic cylinder along local Y with flat caps, open elliptic
// tube along local X, capsules along local Y or X). Each test carries the
// query into the shape's local frame through its transform (null, or flags
// 0: local is world) and carries outputs back. All answer 1 for a hit.
//
// Quadratic ray tests take only the smaller root and need it ahead of the
// origin, so a ray that starts inside a side surface never hits it.
#pragma once

#include "game/collision/hit_shape/shape_transform.h"

namespace HitTest {

struct CylinderDims {
    float length;  // along local Y
    float radiusX;
    float radiusZ;
};

struct TubeDims {
    float length;  // along local X
    float radiusY;
    float radiusZ;
};

struct CapsuleDims {
    float length;  // of the axis segment
    float radius;
};

// A ray starting inside the sphere or on its surface never hits it.
int RaySphere(const SHitRay* ray, float radius, SShapeTransform* t, SHitResult* result);
// Side strictly between the caps, then the top cap, then the bottom cap.
int RayCylinderY(const SHitRay* ray, const CylinderDims* dims, SShapeTransform* t,
                 SHitResult* result);
int RayTubeX(const SHitRay* ray, const TubeDims* dims, SShapeTransform* t, SHitResult* result);
// Side, then the end at +L/2, then the end at -L/2. An end hit reports the
// point of the ray's line nearest to the end centre.
int RayCapsuleY(const SHitRay* ray, const CapsuleDims* dims, SShapeTransform* t,
                SHitResult* result);
int RayCapsuleX(const SHitRay* ray, const CapsuleDims* dims, SShapeTransform* t,
                SHitResult* result);

// Sphere (centre, radius a) against the sphere of radius b around the local
// origin; touching does not count.
int SphereBound(const QvVector4* centre, float a, float b, SShapeTransform* t);
// Sphere against a capsule; touching counts.
int SphereCapsuleY(const QvVector4* centre, float radius, const CapsuleDims* dims,
                   SShapeTransform* t);
int SphereCapsuleX(const QvVector4* centre, float radius, const CapsuleDims* dims,
                   SShapeTransform* t);

// The bounding spheres: centre the posed origin, radius the sphere's radius,
// sqrt((L/2)^2 + max(rx, rz)^2) or L/2 + r.
void SphereBounds(QvVector4* centre, float* radius, float sphereRadius, SShapeTransform* t);
void CylinderBounds(QvVector4* centre, float* radius, const CylinderDims* dims, SShapeTransform* t);
void CapsuleBounds(QvVector4* centre, float* radius, const CapsuleDims* dims, SShapeTransform* t);

float CylinderBoundingRadius(const CylinderDims* dims);
float CapsuleBoundingRadius(const CapsuleDims* dims);

}  // namespace HitTest
