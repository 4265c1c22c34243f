// Drawing a model holder's model with the standard shader's render flags.
#include "graphics/lib/lookup/qv_lookup.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/mesh/qv_draw_stats.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/pose/hy_pose.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/render_attr/hy_render_stats.h"
#include "graphics/objects/system/hy_frame_scratch.h"

namespace {

// The layer's shader mask with the executing draw context's shader level
// and mask.
uint64_t RenderFlags() {
    uint64_t flags = HyShaderMaskGet();
    if (const HyDrawContext* context = HyDrawContextGetExecuting()) {
        flags |= context->GetShaderLevel() | context->GetShaderMaskLow();
    }
    return flags;
}

void AddStats(const QvObject* model, int32_t copies) {
    QvDrawStats stats;
    qvDrawStatsClear(&stats);
    qvModelGetStats(&stats, nullptr, model, nullptr, 0);
    for (int32_t i = 0; i < copies; ++i) HyStatsAdd(&stats);
}

// Mesh-selection bits that split a model drawn with a skinned vertex set:
// the meshes go without the first, the set without the second.
constexpr uint32_t kMeshesBeside = 0x200;
constexpr uint32_t kSetBeside = 0x100;

// A model (the holder's, or a morph's blended copy) through a palette with
// the per-node visibility words, and the skinned vertex set beside it when
// one is given.
void DrawPalette(const QvObject* model, const QvMatrix* palette, const uint32_t* visibility,
                 const QvSkinInstance* vertexSet) {
    const uint64_t flags = RenderFlags();
    const uint32_t mask = HyRenderStateGet();
    const uint32_t low = uint32_t(flags), high = uint32_t(flags >> 32);
    if (vertexSet == nullptr) {
        qvNodeDrawMesh(model, palette, visibility, mask, low, high);
    } else {
        qvNodeDrawMesh(model, palette, visibility, mask & ~kMeshesBeside, low, high);
        qvSkinInstanceDraw(vertexSet, nullptr, visibility, mask & ~kSetBeside, low, high);
    }
    AddStats(model, 1);
}

}  // namespace

void HyModelHolder::DrawShaded(const uint32_t* skipTable, const QvMatrix* matrix) const {
    if (model == nullptr) return;
    const uint64_t flags = RenderFlags();
    qvModelDrawAt(model, matrix != nullptr ? matrix : &kQvMtxIdentity, skipTable,
                  HyRenderStateGet(), uint32_t(flags), uint32_t(flags >> 32));
    AddStats(model, 1);
}

void HyModelHolder::Draw(const HyNodeMatrices* work, const QvSkinInstance* vertexSet) const {
    if (model == nullptr || work == nullptr) return;
    DrawPalette(model, work->palette, work->words, vertexSet);
}

void HyModelHolder::DrawInstances(const QvMatrix* base, const QvMatrix* list, int32_t count) const {
    if (model == nullptr || list == nullptr || count <= 0) return;
    // Frame memory; the framework heap when that cannot hold the palette.
    const HyFrameScratch scratch(uint64_t(count) * sizeof(QvMatrix), true);
    QvMatrix* palette = scratch.As<QvMatrix>();
    if (palette == nullptr) return;
    for (int32_t i = 0; i < count; ++i) {
        qvMtxMultiply(&palette[i], base != nullptr ? base : &kQvMtxIdentity, &list[i]);
    }
    DrawWithMatrices(palette, count);
}

void HyModelHolder::DrawWithMatrices(const QvMatrix* list, int32_t count) const {
    if (model == nullptr || list == nullptr || count <= 0) return;
    const uint64_t flags = RenderFlags();
    qvModelDrawDirect(model, list, nullptr, HyRenderStateGet(), uint32_t(flags),
                      uint32_t(flags >> 32), count);
    AddStats(model, count);
}

void HyModelHolder::DrawMorphed(const HyMorphBinding* morph, const HyNodeMatrices* work,
                                const QvSkinInstance* vertexSet) const {
    const QvObject* blended = morph != nullptr ? morph->GetWork() : nullptr;
    if (blended == nullptr || work == nullptr) return;
    DrawPalette(blended, work->palette, work->words, vertexSet);
}

void HyModelHolder::SkinVertices(const HyNodeMatrices* work, QvSkinInstance* vertexSet) const {
    if (work == nullptr || vertexSet == nullptr) return;
    qvSkinInstanceUpdate(vertexSet, work->palette, nullptr);
}
