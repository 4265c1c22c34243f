// The model holder's pose preparations for the object draw pass: node
// matrices into a node-matrix work record, then its skinning palette.
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/pose/hy_pose.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/system/hy_frame_scratch.h"

namespace {

// Expects work->matrices to be filled already. The bind step writes the palette from them, and a
// base matrix is then multiplied into the palette in place, leaving the node matrices without it.
void MakePalette(const QvObject* model, const QvMatrix* base, const QvMatrix* premultiply,
                 HyNodeMatrices* work) {
    qvNodeCalcBindMatrices(work->palette, model, work->matrices, premultiply);
    if (base != nullptr) qvNodeMatrixMul(work->palette, base, work->palette, work->paletteCount);
}

}  // namespace

int HyModelHolder::IsInPass() const { return 1; }

void HyModelHolder::PrepareBase(const QvMatrix* base, const QvMatrix* parent,
                                HyNodeMatrices* work) const {
    if (model == nullptr || work == nullptr || !IsInPass()) return;
    qvNodeCalcRestMatrices(work->matrices, model, parent);
    // The parent is already in the node matrices, so null is passed here; giving it again would
    // apply it twice.
    MakePalette(model, base, nullptr, work);
}

void HyModelHolder::PrepareMotion(const QvMatrix* base, const QvMatrix* parent,
                                  const QvMotion* motion, float frame, HyNodeMatrices* work) const {
    if (model == nullptr || work == nullptr || !IsInPass()) return;
    // A null motion or one without node data still yields a pose, since CalcNodeMatrices falls
    // back to the rest matrices.
    CalcNodeMatrices(work->matrices, parent, motion, frame);
    MakePalette(model, base, nullptr, work);
}

void HyModelHolder::CalcNodeMatrices(QvMatrix* out, const QvMatrix* parent, const QvMotion* motion,
                                     float frame) const {
    if (model == nullptr || out == nullptr) return;
    if (motion != nullptr && (motion->flags & QV_MOTION_NODE)) {
        qvNodeCalcMotionMatrices(out, model, motion, frame, parent);
    } else {
        qvNodeCalcRestMatrices(out, model, parent);
    }
}

int HyModelHolder::PrepareBlend(const QvMatrix* base, const QvMatrix* parent,
                                const QvMotion* motionA, float frameA, const QvMotion* motionB,
                                float frameB, float weight, HyNodeMatrices* work) const {
    // A model without nodes counts as success with nothing posed, which also keeps a zero-sized
    // request from reaching the scratch memory.
    if (model == nullptr || work == nullptr || !IsInPass() || model->nodeCount <= 0) return 1;
    const int32_t n = model->nodeCount;
    // The three pose arrays come from the frame memory and go back at once.
    const HyFrameScratch scratch(uint64_t(n) * 3 * sizeof(QvPose), false);
    QvPose* a = scratch.As<QvPose>();
    if (a == nullptr) {
        HyErrorHook(3, HY_ERR_NOT_IMPLEMENTED);
        return 0;
    }
    // One block holds three runs of n poses: with 20 nodes, a starts at pose 0, b at 20 and blend
    // at 40, 60 in all.
    QvPose* b = a + n;
    QvPose* blend = b + n;
    qvMotionApply(a, model, motionA, frameA);
    qvMotionApply(b, model, motionB, frameB);
    // Blending works on poses, node by node, before any matrix is built, so the parent enters only
    // once, in the next step.
    qvMotionBlend(blend, a, b, n, weight);
    qvNodeCalcMatrices(work->matrices, model, blend, parent);
    MakePalette(model, base, nullptr, work);
    return 1;
}

void HyModelHolder::PreparePalette(const QvMatrix* base, const QvMatrix* parent,
                                   HyNodeMatrices* work) const {
    if (model == nullptr || work == nullptr || !IsInPass()) return;
    // The node matrices are taken as they stand, so the caller must have filled them without this
    // parent, which goes in as the premultiplier.
    MakePalette(model, base, parent, work);
}
