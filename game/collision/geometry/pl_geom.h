// The game's geometric primitives: distances, closest points, overlap tests
// with push-out vectors and bounding boxes over points, lines, spheres,
// capsules, planes, triangles, oriented boxes and eight-corner hulls, plus
// the program-wide identity matrix and origin point.
//
// Single precision throughout unless noted. 1e-4 is the tolerance for zero
// directions, ratios and parameters; 0.01 for squared perpendicular
// distances and squared edge lengths. Tests answer 1 for a hit, 0 for a miss.
// Optional outputs may be null.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

namespace PlGeom {

inline constexpr float kZero = 1e-4f;    // directions, ratios, parameters
inline constexpr float kNearSq = 0.01f;  // squared distances and edge lengths

// The program-wide identity matrix (the graphics library's constant) and
// origin point; nothing writes them.
inline constexpr const QvMatrix& IdentityMatrix = kQvMtxIdentity;
inline constexpr QvVector4 Origin = {0.0f, 0.0f, 0.0f, 1.0f};

struct Sphere {
    QvVector4 centre;
    float radius;
};

// A line {origin, direction}; also a segment {start, end - start}.
struct Line {
    QvVector4 origin;
    QvVector4 direction;
};

struct Capsule {
    QvVector4 start;
    QvVector4 end;
    float radius;
};

// A point on the plane and its normal (any length).
struct Plane {
    QvVector4 point;
    QvVector4 normal;
};

struct Triangle {
    QvVector4 p[3];
};

// An oriented box: a corner and its three full edge vectors.
struct Box {
    QvVector4 corner;
    QvVector4 u, v, w;
};

// Eight corners: c0..c3 one face in order around it, c4..c7 the opposite face
// with c(i + 4) across from ci.
struct Hull {
    QvVector4 c[8];
};

// Basic measures.
float Distance(const QvVector4* a, const QvVector4* b);
float DistanceSquared(const QvVector4* a, const QvVector4* b);  // double accumulation
void MakeLine(Line* out, const QvVector4* a, const QvVector4* b);
void CapsuleSegment(Line* out, const Capsule* capsule);
// Copies the corners given (p1 and p2 may be null).
void MakeTriangle(Triangle* out, const QvVector4* p0, const QvVector4* p1 = nullptr,
                  const QvVector4* p2 = nullptr);
// (p1 - p0) x (p2 - p0), not normalised.
void TriangleNormal(QvVector4* out, const Triangle* triangle);
void TriangleNormal(QvVector4* out, const QvVector4* p0, const QvVector4* p1, const QvVector4* p2);
// The point's parameter along the line, measured on the direction's dominant
// axis.
float LineParam(const QvVector4* point, const Line* line);
int IsParallel(const QvVector4* a, const QvVector4* b);
int LinesParallel(const Line* a, const Line* b);
int LinesPerpendicular(const Line* a, const Line* b);
int TrueTest();

// Distances and closest points.
// Points closer than 0.1 to the line answer 0.
float PointLineDistance(const QvVector4* point, const Line* line, QvVector4* foot = nullptr);
float PointSegmentDistance(QvVector4* closest, const QvVector4* point, const Line* segment);
float PointPlaneDistance(const QvVector4* point, const Plane* plane, QvVector4* closest = nullptr);
// 0 with the crossing written, or the distance of a parallel line.
float LinePlane(const Line* line, const Plane* plane, QvVector4* crossing = nullptr);
float LineLineDistance(const Line* a, const Line* b, QvVector4* closestA, QvVector4* closestB);
float SegmentSegmentDistance(QvVector4* closestA, QvVector4* closestB, const Line* a,
                             const Line* b);
// 1 when the segment A-B passes through the triangle (distance 0), else 0
// with the smallest distance found.
int SegmentTriangleDistance(const QvVector4* a, const QvVector4* b, const Triangle* triangle,
                            float* distance = nullptr);
float PlanePlane(const Plane* a, const Plane* b, Line* line);

// Boolean tests and contacts.
int SphereSphere(const Sphere* a, const Sphere* b);
int SphereSphereContact(const Sphere* a, const Sphere* b, QvVector4* push = nullptr);
int SphereCapsule(const Sphere* sphere, const Capsule* capsule);
int SphereCapsuleContact(const Sphere* sphere, const Capsule* capsule, QvVector4* push = nullptr);
int CapsuleCapsule(const Capsule* a, const Capsule* b);
int CapsuleCapsuleContact(QvVector4* out, const Capsule* a, const Capsule* b);
int BoxSphere(const Box* box, const Sphere* sphere);
int BoxBox(const Box* a, const Box* b);
int BoxCapsule(const Box* box, const Capsule* capsule);
int PointInTriangle(const QvVector4* point, const Triangle* triangle);
int PointOnSegment(const QvVector4* point, const Line* segment);
int PointOnTriangle(const QvVector4* point, const Triangle* triangle);
int SegmentTriangle(const Line* segment, const Triangle* triangle);
// Corners with (c1 - c0) x (c2 - c0) pointing out of the hull.
int HullSphere(const Hull* hull, const Sphere* sphere);
// Either corner winding.
int HullCapsule(const Hull* hull, const Capsule* capsule);
// Corners with (c2 - c0) x (c1 - c0) pointing out of the hull.
int HullHull(const Hull* a, const Hull* b);

// Bounding boxes: maximum corner first, minimum second (x, y, z).
void BoundsOfSphere(QvVector4* max, QvVector4* min, const Sphere* sphere);
void BoundsOfCapsule(QvVector4* max, QvVector4* min, const Capsule* capsule);
void BoundsOfBox(QvVector4* max, QvVector4* min, const Box* box);
void BoundsOfHull(QvVector4* max, QvVector4* min, const Hull* hull);

}  // namespace PlGeom
