// The object draw pass's paths: pose, node flags and view tests, morph,
// skin and draw, in the order each path takes them.
#include "graphics/objects/draw_pass/hy_object_draw_paths.h"

#include "graphics/lib/model/qv_node_traverse.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/lib/view/qv_view_model.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/object/hy_draw_record.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/texture/hy_texture.h"

namespace {

// Turns one draw record into calls on its model's holder. HyObjectDrawRecord turns away records it
// cannot draw, binds the texture table, pushes the cached GL state and then runs the steps of the
// record's path. Those steps share one node-matrix record: the pose step is handed it first,
// HyObjectSetNodeFlags then writes its per-node words, a cull may follow, and the holder's draw
// takes the result. A shader-mask bit can be set around the whole switch, so a path must leave by
// break and not by return.
constexpr uint32_t kObjectShaderFlag = 0x10;  // model object flag bit 4
constexpr uint32_t kShaderHighBit1 = 0x2;
constexpr uint32_t kNodeHideFlag = 0x4;  // the instance's node flag
constexpr uint32_t kCullBase = 0x11;
constexpr uint32_t kCullMorph = 0x31;

const QvMotion* MotionOf(const HyMotion* motion) {
    return motion != nullptr ? motion->GetMotion() : nullptr;
}

}  // namespace

// Assigns the word of every node, so it has to run before CullNodes, which works on the same
// words; in the other order the cull's result would be lost. Without a work record, or while the
// holder is not in a pass, the words keep their earlier values.
void HyObjectSetNodeFlags(const HyModelHolder* holder, HyNodeMatrices* work, bool ownMatrices) {
    if (work == nullptr || !holder->IsInPass()) return;
    const int32_t n = work->nodeCount;
    for (int32_t i = 0; i < n; ++i) work->words[i] = (work->flags[i] & kNodeHideFlag) != 0 ? 1 : 0;
    if (!ownMatrices) return;
    // A firstNode of -1 means no range. The range includes lastNode and is clipped to the record:
    // with 4 nodes, a range of 2 to 4 writes words 2 and 3 only.
    if (holder->firstNode != -1) {
        for (int32_t i = holder->firstNode; i <= holder->lastNode; ++i) {
            if (i >= 0 && i < n) work->words[i] = holder->nodeValue;
        }
    }
    // Written after the range, so the single node ends at 1 even when the range gave it another
    // value.
    if (holder->singleNode >= 0 && holder->singleNode < n) work->words[holder->singleNode] = 1;
}

namespace {

void CullNodes(const HyModelHolder* holder, HyNodeMatrices* work, const QvMatrix* view,
               uint32_t option) {
    if (work != nullptr) qvNodeCullRigid(work->words, holder->model, view, option);
}

// The texture table (uploaded, with the current index bound) and the GL
// state cache, before every path.
void BindTexTable(const HyDrawBlock& b) {
    // A failed upload or a negative index leaves unit 0 as it was.
    if (b.texList != nullptr && b.texList->Upload() != 0 && b.texListIndex >= 0) {
        qvTexUnitBindCurrent(0, b.texListIndex);
    }
    // Runs with or without a texture table, and costs two bit tests when both state groups are
    // still valid.
    HyGLStateApply();
}

// The pose step of the base-pose, one-motion and blended-motion forms;
// false when the blend had no work memory (nothing is drawn then).
bool Pose(const HyModelHolder* holder, const HyDrawBlock& b, HyObjectDrawPath path,
          const QvMatrix* view) {
    switch (path) {
        case HY_DRAW_PATH_BASE:
        case HY_DRAW_PATH_MORPH_BASE:
        case HY_DRAW_PATH_MORPH_MOTION_BASE:
            holder->PrepareBase(nullptr, view, b.nodeMatrices);
            return true;
        case HY_DRAW_PATH_MOTION:
        case HY_DRAW_PATH_MORPH_MOTION:
        case HY_DRAW_PATH_MORPH_MOTION_MOTION:
            holder->PrepareMotion(nullptr, view, MotionOf(b.motion), b.frame, b.nodeMatrices);
            return true;
        default:  // blended: the blend motion at weight 1, the motion at 0
            // The ratio handed over belongs to the second motion: a blendWeight of 0.25 passes
            // 0.75, and a blendWeight of 1 passes 0.
            return holder->PrepareBlend(nullptr, view, MotionOf(b.blendMotion), b.blendFrame,
                                        MotionOf(b.motion), b.frame, 1.0f - b.blendWeight,
                                        b.nodeMatrices) != 0;
    }
}

}  // namespace

bool HyObjectCullOn(const HyDrawContext* context) {
    // A null context counts as culling off.
    return HyGetCullFlag() != 0 && context != nullptr && context->GetCullSwitch() != 0;
}

void HyObjectDrawRecord(const HyDrawRecord* r, HyObjectDrawPath path, HyDrawPacket* packet,
                        HyDrawContext* context) {
    const HyDrawBlock& b = r->block;
    // The record must have a model, which is used before any test; only the holder and its model
    // may be null.
    const HyModelHolder* holder = b.model->GetHolder();
    if (path == HY_DRAW_PATH_NONE) {
        HyErrorHook(3, HY_ERR_NOT_IMPLEMENTED);
        return;
    }
    if (holder == nullptr || holder->model == nullptr) return;
    const QvMatrix* view = packet->ModelViewMatrix();
    const bool cull = HyObjectCullOn(context);

    // Only the base path tests the model as a whole here. The test stands before BindTexTable, so
    // a skipped record changes neither the texture binding nor the GL state.
    if (path == HY_DRAW_PATH_BASE && cull &&
        (qvModelTestVisible(holder->model, nullptr, 0.0f, view) & 1) != 0) {
        return;
    }
    BindTexTable(b);
    // Returns before the shader bit is touched, so there is nothing to undo on this path.
    if (path == HY_DRAW_PATH_INSTANCES) {
        holder->DrawInstances(view, r->words.matrices, r->words.count);
        return;
    }
    // The base path leaves the bit alone even when the model carries the flag.
    const bool shaderFlag = path != HY_DRAW_PATH_BASE && (holder->model->flags & kObjectShaderFlag);
    if (shaderFlag) HyShaderMaskSet(~0u, ~0u, 0, kShaderHighBit1);

    HyMorphBinding* morph = b.morph;
    // The morph motion's binding, when there is one, takes the place of the plain morph as the
    // source of the vertex set and as the binding drawn.
    if (b.morphMotion != nullptr) morph = b.morphMotion;
    QvSkinInstance* morphSet = morph != nullptr ? morph->GetVertexSet() : nullptr;
    HyNodeMatrices* work = b.nodeMatrices;
    switch (path) {
        case HY_DRAW_PATH_PER_INSTANCE:
            HyObjectDrawPerInstance(r, packet, context);
            break;
        case HY_DRAW_PATH_OWN_MATRICES:
        case HY_DRAW_PATH_MORPH_MOTION_OWN:
            // These two paths use the matrices the record brings along, so the block's node
            // matrices and the Pose step are not used.
            work = r->ownNodeMatrices;
            holder->PreparePalette(nullptr, view, work);
            HyObjectSetNodeFlags(holder, work, true);
            if (path == HY_DRAW_PATH_OWN_MATRICES) {
                holder->Draw(work);
            } else {
                holder->ApplyMorphMotion(b.morphMotion, b.morphFrame);
                holder->DrawMorphed(morph, work, nullptr);
            }
            break;
        case HY_DRAW_PATH_BASE:
            Pose(holder, b, path, view);
            HyObjectSetNodeFlags(holder, work, false);
            // The cull goes between the node flags and the draw, because DrawShaded reads the
            // words both of them work on.
            if (cull) CullNodes(holder, work, view, kCullBase);
            holder->DrawShaded(work != nullptr ? work->words : nullptr, view);
            break;
        case HY_DRAW_PATH_MOTION:
        case HY_DRAW_PATH_BLEND:
            // A break, so that a blend without work memory still reaches the clearing of the
            // shader bit below.
            if (!Pose(holder, b, path, view)) break;
            HyObjectSetNodeFlags(holder, work, false);
            if (path == HY_DRAW_PATH_BLEND) holder->SkinVertices(work, b.vertexSet);
            holder->Draw(work, b.vertexSet);
            break;
        default:  // the morph and morph-motion forms of the three poses
            if (!Pose(holder, b, path, view)) break;
            HyObjectSetNodeFlags(holder, work, false);
            // The plain morph base form culls its nodes whatever the cull switches say; the
            // morph-motion base form does so only while culling is on.
            if (path == HY_DRAW_PATH_MORPH_BASE || (path == HY_DRAW_PATH_MORPH_MOTION_BASE && cull)) {
                CullNodes(holder, work, view, kCullMorph);
            }
            if (b.morph != nullptr) {
                holder->ApplyMorph(b.morph);
            } else {
                holder->ApplyMorphMotion(b.morphMotion, b.morphFrame);
            }
            holder->SkinVertices(work, morphSet);
            holder->DrawMorphed(morph, work, morphSet);
            break;
    }
    // Clears the bit outright and does not restore an earlier value, so the mask bit is 0 after a
    // flagged model whatever it was before.
    if (shaderFlag) HyShaderMaskSet(~0u, ~kShaderHighBit1, 0, 0);
}
