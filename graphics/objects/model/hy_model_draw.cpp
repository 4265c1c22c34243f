// Drawing a model holder's model with the standard shader's render flags.
#include "graphics/lib/mesh/qv_draw_stats.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/render_attr/hy_render_stats.h"

void HyModelHolder::DrawShaded(const uint32_t* skipTable, const QvMatrix* matrix) const {
    if (model == nullptr) return;
    uint64_t flags = HyShaderMaskGet();
    if (const HyDrawContext* context = HyDrawContextGetExecuting()) {
        flags |= context->GetShaderLevel() | context->GetShaderMaskLow();
    }
    qvModelDrawAt(model, matrix != nullptr ? matrix : &kQvMtxIdentity, skipTable,
                  HyRenderStateGet(), uint32_t(flags), uint32_t(flags >> 32));
    QvDrawStats stats;
    qvDrawStatsClear(&stats);
    qvModelGetStats(&stats, nullptr, model, nullptr, 0);
    HyStatsAdd(&stats);
}
