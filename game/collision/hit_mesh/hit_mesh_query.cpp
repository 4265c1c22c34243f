// Sphere, point, bound, support and counting queries over hit meshes.
#include <cmath>

#include "game/collision/hit_mesh/hit_mesh.h"
#include "game/collision/hit_mesh/hit_mesh_scan.h"
#include "game/collision/hit_shape/hit_test_frame.h"

namespace HitMesh {

namespace {

using namespace Vec4Ops;
using HitTest::Frame::Local;

// An edge of the triangle entering the sphere, or the sphere's centre
// projected onto the plane lying inside the triangle.
bool SphereTouchesTriangle(const QvVector4& p, float r, float s, const SHitMeshElement* e,
                           uint32_t j) {
    const QvVector4* v = GetVertices(e);
    const SHitTriangle& tri = GetTriangles(e)[j];
    // Edges are stored three to a triangle, in corner order, so triangle 4 owns edges 12 to 14.
    const QvVector4* edges = GetEdges(e) + 3 * j;
    for (int k = 0; k < 3; ++k) {
        const QvVector4 q = Sub(v[tri.vertex[k]], p);
        const float lambda = Length(edges[k]);
        // A zero-length edge has no direction and would divide by zero below; the negated
        // comparison also skips a NaN length.
        if (!(lambda > 0.0f)) continue;
        const float l = Dot(q, Scale(edges[k], 1.0f / lambda));
        // Points on the edge's line are V + x * u, and they meet the sphere where x * x + 2 * l *
        // x + q.q - r * r = 0. This is that equation's reduced discriminant; a negative value
        // means the line misses the sphere.
        const float disc = r * r - Dot(q, q) + l * l;
        if (disc >= 0.0f) {
            // The smaller root is where the line enters the sphere. With l = -5 and disc = 9 it is
            // 5 - 3 = 2, which counts on an edge of length 6 but not on one of length 1.5.
            const float along = -l - std::sqrt(disc);
            if (along > 0.0f && along < lambda) return true;
        }
    }
    // Since s is the signed distance from the plane, stepping back by s along the normal lands on
    // the plane, whichever side the centre is on.
    const QvVector4 projected = AddScaled(p, GetNormals(e)[j], -s);
    return Scan::Inside(projected, e, j);
}

}  // namespace

// Works in the mesh's local frame and narrows in stages: element sphere, distance to the
// triangle's plane, then the exact triangle test. It stops at the first touch, so 1 says nothing
// about which triangle was met.
int SphereTest(const QvVector4* centre, float radius, const SHitMesh* mesh, SShapeTransform* t) {
    const QvVector4 p = Local(t).PointIn(*centre);
    for (uint32_t i = 0; i < mesh->elementCount; ++i) {
        const SHitMeshElement* e = GetElement(mesh, i);
        if (!(Distance(p, e->centre) <= e->radius + radius) || e->triangleCount == 0) continue;
        for (uint32_t j = 0; j < e->triangleCount; ++j) {
            const float s = Dot(GetNormals(e)[j], p) - GetDistances(e)[j];
            // A plane farther away than the radius cannot be reached: with radius 2, s = 1.5 goes
            // on to the exact test and s = -2.5 does not.
            if (s < -radius || s > radius) continue;
            if (SphereTouchesTriangle(p, radius, s, e, j)) return 1;
        }
    }
    return 0;
}

// Treats the element as a convex solid bounded by its triangles' planes: the point is inside when
// it is in front of none of them. A point exactly on a plane counts as inside.
int PointInElement(const QvVector4* point, int32_t element, const SHitMesh* mesh,
                   SShapeTransform* t, uint32_t* attribute) {
    const QvVector4 p = Local(t).PointIn(*point);
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (element < 0 || uint32_t(element) >= mesh->elementCount) return 0;
    const SHitMeshElement* e = GetElement(mesh, uint32_t(element));
    // Without triangles the loop below would reject nothing and every point would count as inside;
    // there would also be no first triangle to take the attribute from.
    if (e->triangleCount == 0) return 0;
    for (uint32_t j = 0; j < e->triangleCount; ++j) {
        if (Dot(GetNormals(e)[j], p) > GetDistances(e)[j]) return 0;
    }
    if (attribute != nullptr) *attribute = GetTriangles(e)[0].attribute;
    return 1;
}

// Tests the ray's whole line, so a mesh behind the origin can also answer 1. Use it to rule meshes
// out, not to confirm a hit.
int RayBoundTest(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t) {
    const Local frame(t);
    return Scan::LinePassesSphere(frame.PointIn(ray->origin), frame.VectorIn(ray->direction),
                                  mesh->centre, mesh->radius)
               ? 1
               : 0;
}

int SphereBoundTest(const QvVector4* centre, float radius, const SHitMesh* mesh,
                    SShapeTransform* t) {
    const QvVector4 p = Local(t).PointIn(*centre);
    for (uint32_t i = 0; i < mesh->elementCount; ++i) {
        const SHitMeshElement* e = GetElement(mesh, i);
        if (Distance(p, e->centre) <= e->radius + radius) return 1;
    }
    return 0;
}

int GetBounds(QvVector4* centre, float* radius, const SHitMesh* mesh, SShapeTransform* t) {
    *centre = Local(t).PointOut(mesh->centre);
    *radius = mesh->radius;
    return 1;
}

int GetElementCount(const SHitMesh* mesh, uint32_t* count) {
    *count = mesh->elementCount;
    return 1;
}

// Finds the vertex farthest along the direction from the point. The vertex is written as stored,
// in the mesh's local frame, and is left untouched when the answer is 0.
int Support(const QvVector4* point, const QvVector4* direction, const SHitMesh* mesh,
            SShapeTransform* t, QvVector4* vertex) {
    const Local frame(t);
    const QvVector4 o = frame.PointIn(*point);
    const QvVector4 d = frame.VectorIn(*direction);
    const QvVector4* best = nullptr;
    // Starting at zero with a strict comparison admits only vertices ahead of the point:
    // projections of -3, 0 and 2 select the last one, and -3 and 0 alone give no answer. On a tie
    // the earlier vertex stays.
    float bestAlong = 0.0f;
    for (uint32_t i = 0; i < mesh->elementCount; ++i) {
        const SHitMeshElement* e = GetElement(mesh, i);
        const QvVector4* v = GetVertices(e);
        for (uint32_t k = 0; k < e->vertexCount; ++k) {
            const float along = Dot(Sub(v[k], o), d);
            if (along > bestAlong) {
                bestAlong = along;
                best = &v[k];
            }
        }
    }
    if (best == nullptr) return 0;
    *vertex = *best;
    return 1;
}

// Counts the work left after the element spheres, without testing a triangle. RayFirstCount
// differs in that it stops counting at its first hit.
int CountCandidates(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t,
                    uint32_t* elements, uint32_t* triangles) {
    const Local frame(t);
    const QvVector4 o = frame.PointIn(ray->origin);
    const QvVector4 d = frame.VectorIn(ray->direction);
    *elements = 0;
    *triangles = 0;
    for (uint32_t i = 0; i < mesh->elementCount; ++i) {
        const SHitMeshElement* e = GetElement(mesh, i);
        if (!Scan::LinePassesSphere(o, d, e->centre, e->radius)) continue;
        ++*elements;
        *triangles += e->triangleCount;
    }
    return 1;
}

}  // namespace HitMesh
