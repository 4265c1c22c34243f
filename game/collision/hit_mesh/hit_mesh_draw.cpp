// Debug drawing of hit meshes as lines in the "Game" pass, posed by the
// mesh's transform: the wireframe, the normals, or one lifted triangle.
#include "engine/render_pass/render_pass_mgr.h"
#include "game/collision/geometry/pl_geom.h"
#include "game/collision/hit_mesh/hit_mesh.h"
#include "game/collision/geometry/vec4_ops.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/shape/hy_shape.h"

namespace HitMesh {

namespace {

using namespace Vec4Ops;

// Drawn length of a normal, in the mesh's own units as long as the stored normals have unit
// length.
constexpr float kNormalLength = 4.0f;
constexpr float kThird = 0.33333f;
// Offset along the normal that keeps the single highlighted triangle from coinciding with the same
// triangle in the wireframe.
constexpr float kLift = 0.2f;

// Makes the pass current with the pose's matrix loaded; null without one.
HyDrawContext* Begin(SShapeTransform* t) {
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return nullptr;
    // The stored matrix is used only when Update answers 1; otherwise the mesh is drawn
    // untransformed, in its local coordinates.
    const QvMatrix* m = SShapeTransform::Update(t) == 1 ? &t->m_LocalToWorld
                                                         : &PlGeom::IdentityMatrix;
    // Pushing before loading lets the caller's PopMatrix bring the previous matrix back. A null
    // return happens before this push, so callers must not pop in that case.
    context->PushMatrix();
    context->LoadMatrix(m->m);
    return context;
}

void Triangle(const SHitMeshElement* e, uint32_t j, const QvVector4& offset) {
    const QvVector4* v = GetVertices(e);
    const SHitTriangle& tri = GetTriangles(e)[j];
    for (int k = 0; k < 3; ++k) {
        const QvVector4 a = Add(v[tri.vertex[k]], offset);
        // The modulo closes the outline: k = 0, 1, 2 gives corners 0-1, 1-2 and 2-0.
        const QvVector4 b = Add(v[tri.vertex[(k + 1) % 3]], offset);
        HyDrawLine(&a, &b, 0);
    }
}

}  // namespace

void DebugDrawWire(const SHitMesh* mesh, SShapeTransform* t) {
    HyDrawContext* context = Begin(t);
    if (context == nullptr) return;
    for (uint32_t i = 0; i < mesh->elementCount; ++i) {
        const SHitMeshElement* e = GetElement(mesh, i);
        for (uint32_t j = 0; j < e->triangleCount; ++j) Triangle(e, j, {});
    }
    context->PopMatrix();
}

void DebugDrawNormals(const SHitMesh* mesh, SShapeTransform* t) {
    HyDrawContext* context = Begin(t);
    if (context == nullptr) return;
    for (uint32_t i = 0; i < mesh->elementCount; ++i) {
        const SHitMeshElement* e = GetElement(mesh, i);
        const QvVector4* v = GetVertices(e);
        for (uint32_t j = 0; j < e->triangleCount; ++j) {
            const SHitTriangle& tri = GetTriangles(e)[j];
            QvVector4 centre =
                Scale(Add(Add(v[tri.vertex[0]], v[tri.vertex[1]]), v[tri.vertex[2]]), kThird);
            // The sum and scale above may have run over w as well, so w is set outright to make
            // the centre, and below the tip, proper points.
            centre.w = 1.0f;
            QvVector4 tip = AddScaled(centre, GetNormals(e)[j], kNormalLength);
            tip.w = 1.0f;
            HyDrawLine(&centre, &tip, 0);
        }
    }
    context->PopMatrix();
}

void DebugDrawTriangle(const SHitMesh* mesh, SShapeTransform* t, uint32_t element,
                       uint32_t triangle) {
    // Both indices are checked before Begin, so a bad one returns without touching the matrix
    // stack. The element check must come first, because the triangle count is read from that
    // element.
    if (element >= mesh->elementCount) return;
    const SHitMeshElement* e = GetElement(mesh, element);
    if (triangle >= e->triangleCount) return;
    HyDrawContext* context = Begin(t);
    if (context == nullptr) return;
    Triangle(e, triangle, Scale(GetNormals(e)[triangle], kLift));
    context->PopMatrix();
}

}  // namespace HitMesh
