// The shared walk of the mesh tests: element bounds and the triangle tests
// in the mesh's local frame.
#pragma once

#include "game/collision/geometry/vec4_ops.h"
#include "game/collision/hit_mesh/hit_mesh.h"

namespace HitMesh::Scan {

// The element's sphere against the ray's whole line (unit direction).
inline bool LinePassesSphere(const QvVector4& o, const QvVector4& d, const QvVector4& centre,
                             float radius) {
    return Vec4Ops::Length(Vec4Ops::Cross(d, Vec4Ops::Sub(centre, o))) <= radius;
}

// (e_k x (P - V_k)) . n >= 0 for the three edges: a point on an edge is in.
inline bool Inside(const QvVector4& p, const SHitMeshElement* e, uint32_t j) {
    const QvVector4* v = GetVertices(e);
    const SHitTriangle& tri = GetTriangles(e)[j];
    const QvVector4* edges = GetEdges(e) + 3 * j;
    const QvVector4& n = GetNormals(e)[j];
    for (int k = 0; k < 3; ++k) {
        const QvVector4 rel = Vec4Ops::Sub(p, v[tri.vertex[k]]);
        if (Vec4Ops::Dot(Vec4Ops::Cross(edges[k], rel), n) < 0.0f) return false;
    }
    return true;
}

// The local-frame record of a hit.
inline void Fill(SHitResult* out, const SHitMesh* mesh, const SHitMeshElement* e, uint32_t element,
                 uint32_t triangle, int32_t flag, const QvVector4& point) {
    out->hit = flag;
    out->attribute = int32_t(GetTriangles(e)[triangle].attribute);
    out->element = int32_t(element);
    out->triangle = int32_t(triangle);
    out->boundingRadius = mesh->radius;
    out->boundingCentre = mesh->centre;
    out->point = point;
    out->point.w = 1.0f;
    out->normal = GetNormals(e)[triangle];
}

}  // namespace HitMesh::Scan
