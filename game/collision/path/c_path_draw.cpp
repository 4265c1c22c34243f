// Drawing a path for debugging: a polyline through positions sampled along
// it in the "Game" pass, and a small ellipsoid at every slot.
#include <cmath>

#include "engine/render_pass/render_pass_mgr.h"
#include "game/collision/geometry/pl_geom.h"
#include "game/collision/path/c_path.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/shape/hy_shape.h"

namespace {

// Draws the sampled curve as joined line pieces and then marks every slot, phantoms included. Keys
// must have been built, as they bound the sampling of each segment. The loaded matrix moves the
// polyline, while the marks apply it to their centres only.
constexpr float kSampleStep = 2.0f;
constexpr float kMarkExtent = 2.0f;
constexpr int32_t kMarkStacks = 4;
constexpr int32_t kMarkSlices = 4;

}  // namespace

void CPath::DrawDebug(const QvMatrix* matrix, int32_t type, uint32_t colour) const {
    if (m_count <= 0) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    const QvMatrix* m = matrix != nullptr ? matrix : &PlGeom::IdentityMatrix;

    context->PushMatrix();
    context->LoadMatrix(m->m);
    QvVector4 previous, next;
    GetPosition(type, &previous, 0.0f);
    for (int32_t i = 2; i <= m_count; ++i) {
        const float start = m_points[i - 1].key, end = m_points[i].key;
        // The negated test also rejects NaN keys, and an infinite end would never finish the loop
        // below.
        if (!(start <= end) || !std::isfinite(end)) continue;
        // Keys 0 and 5 sample at 0, 2 and 4; the next segment starts at 5 and joins on.
        for (float x = start; x <= end; x += kSampleStep) {
            GetPosition(type, &next, x);
            HyDrawLine(&previous, &next, 0);
            previous = next;
        }
    }
    context->PopMatrix();

    const HyEllipsoidRecord mark = {kMarkExtent, kMarkExtent, kMarkExtent, 0,
                                    colour,      kMarkStacks, kMarkSlices};
    for (int32_t slot = 0; slot <= m_count + 1; ++slot) {
        QvVector4 at;
        // The path matrix was popped, so the centre is transformed here; marks keep their size if
        // it scales.
        qvMtxTransformPoint(&at, m, &m_points[slot].position);
        const QvVector offset = {at.x, at.y, at.z};
        QvMatrix* top = context->PushMatrix();
        if (top != nullptr) qvMtxTranslate(top, top, &offset);
        HyDrawEllipsoid(&mark, 0);
        context->PopMatrix();
    }
}
