// The area holder and its debug outline.
#include "game/collision/area/area_shape.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "game/collision/geometry/pl_geom.h"
#include "game/collision/hit_shape/screen_ray.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/shape/hy_shape.h"

// Holds one prepared area set, answers point queries from it and draws its outlines. Init must
// succeed first, since Test and Draw do nothing without a set. The set's memory is used in place,
// so it must outlive the holder's use of it. A failed Init also drops a set held before.
int CAreaShape::Init(CAreaShape* holder, void* set, uint32_t size) {
    if (holder == nullptr) return 0;
    holder->m_set = AreaSet::Prepare(set, size);
    return holder->m_set != nullptr ? 1 : 0;
}

int CAreaShape::Test(const SAreaPoint* point, int32_t* identifier) const {
    if (m_set == nullptr) return 0;
    return AreaSet::Test(m_set, point, identifier);
}

void CAreaShape::Draw() const {
    if (m_set == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr || context->GetCamera() == nullptr) return;
    HyCamera* camera = context->GetCamera();
    context->PushMatrix();
    // The end points are already in world space, so no earlier matrix may move them.
    context->LoadMatrix(PlGeom::IdentityMatrix.m);
    for (int32_t i = 0; i < m_set->polygonCount; ++i) {
        const SAreaPolygon* polygon = AreaSet::GetPolygon(m_set, i);
        const SAreaPoint* v = AreaSet::GetVertices(polygon);
        const int32_t n = polygon->vertexCount;
        for (int32_t k = 0; k < n; ++k) {
            const SAreaPoint& a = v[k];
            // The modulo joins the last vertex to the first and closes the outline.
            const SAreaPoint& b = v[(k + 1) % n];
            QvVector4 from, to, direction;
            // Only the ray's start point is drawn; direction is overwritten and not used.
            Camera::ScreenRay(&from, &direction, a.x, a.y, context->GetScreen(), camera);
            Camera::ScreenRay(&to, &direction, b.x, b.y, context->GetScreen(), camera);
            HyDrawLine(&from, &to, 0);
        }
    }
    context->PopMatrix();
}
