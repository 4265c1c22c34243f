// Whole-array node pass from a motion, with the chains solved from the
// motion's local transforms.
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_internal.h"
#include "graphics/lib/model/qv_node_matrix.h"
#include "graphics/lib/motion/qv_ik.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_internal.h"

namespace {

// A chain member's local matrix from the motion: the identity with the
// node's local transform applied (the matrix itself as base).
QvMatrix MemberLocal(const QvNodeRecord* nodes, int32_t index, const QvMotion* motion,
                     int32_t* cursor, float frame) {
    // The cursor is read and replaced here, so the order in which members are built matters: root,
    // middle, effector.
    QvMatrix m = kQvMtxIdentity;
    *cursor = qvNodeCalcMatrixEx(&m, nullptr, &kQvMtxIdentity, &nodes[index], index, motion,
                                 *cursor, frame);
    return m;
}

}  // namespace

// Builds every member's local matrix first, then aims the bones at the target. The caller must
// have put the root's parent frame in p, and middle may be null only for a one-bone chain.
int32_t qvNodeSolveMotionChain(QvMatrix* p, QvMatrix* middle, QvMatrix* e,
                               const QvNodeRecord* nodes, const QvNodeChain& chain,
                               const QvMotion* motion, int32_t cursor, float frame,
                               const QvMatrix* base) {
    int32_t c = cursor;
    const QvMatrix l1 = MemberLocal(nodes, chain.root, motion, &c, frame);
    // The caller goes on with nodes that may lie between the root and the effector, so it gets the
    // cursor from before the later members were read.
    const int32_t afterRoot = c;
    QvMatrix l2 = kQvMtxIdentity;
    if (chain.middle >= 0) l2 = MemberLocal(nodes, chain.middle, motion, &c, frame);
    *e = MemberLocal(nodes, chain.effector, motion, &c, frame);
    // The target: the effector's local translation taken in base space.
    const QvVector local = {e->m[12], e->m[13], e->m[14]};
    QvVector target;
    // With an unrotated, unscaled base at (10, 0, 0), a local translation of (1, 2, 0) gives the
    // target (11, 2, 0), wherever the chain's parent stands.
    qvPointTransform(&target, base, &local);
    e->m[12] = target.x, e->m[13] = target.y, e->m[14] = target.z;

    if (chain.middle >= 0) {
        qvIkAimTwo(p, &l1, middle, &l2, e, nodes[chain.root].boxHalfExtents.x,
                   nodes[chain.middle].boxHalfExtents.x,
                   (nodes[chain.middle].flags & QV_NODE_IK_BEND) ? 1 : 0);
    } else {
        qvIkAimOne(p, &l1, e, nodes[chain.root].boxHalfExtents.x);
    }
    // Comes last, so the base's 3x3 part stands in e whatever the aim left there; the translation
    // is kept.
    if (nodes[chain.effector].flags & QV_NODE_BASE_ROTATION) qvMtxCopyRotationC(e, base);
    return afterRoot;
}

void qvNodeCalcMotionMatrices(QvMatrix* matrices, const QvObject* model, const QvMotion* motion,
                              float frame, const QvMatrix* base) {
    if (motion == nullptr || !(motion->flags & QV_MOTION_NODE)) return;
    float f;
    // A frame that does not map into the motion yields the rest pose, whereas an unusable motion
    // above leaves the matrices untouched.
    if (!qvMotionMapFrame(&f, motion->flags, motion->start, motion->end, frame)) {
        qvNodeCalcRestMatrices(matrices, model, base);
        return;
    }
    const QvNodeSpan span = qvNodeSpanOf(model);
    if (span.count == 0 || matrices == nullptr) return;
    base = qvNodeBaseOrIdentity(base);
    const QvNodeRecord* nodes = span.nodes;
    qvMotionSetCurrentModel(model);

    matrices[0] = *base;
    // Node 0 is posed here as an ordinary node even if it carries a root flag. That is why the
    // loop passes 1 as minRoot: members of a chain rooted at 0 have no solver and must be posed
    // themselves.
    int32_t cursor = qvNodeCalcMatrixEx(&matrices[0], nullptr, base, &nodes[0], 0, motion, 0, f);
    int32_t bad = -1;
    for (int32_t i = 1; i < span.count; ++i) {
        if (bad < 0 && qvNodeParentBad(nodes, i)) bad = i;
        QvNodeChain chain;
        const QvNodeStep step = qvNodeStepOf(nodes, span.count, i, 1, &chain);
        // The solver wrote this matrix when the loop reached the chain's root; posing the node
        // again would overwrite it.
        if (step == QvNodeStep::ChainMember) continue;
        if (step == QvNodeStep::PoseBadChain && bad < 0) bad = i;
        const int32_t p = qvNodeParentBefore(nodes, i);
        // The parent's matrix is finished because p < i; a root or an unusable link starts from
        // the base instead.
        matrices[i] = p >= 0 ? matrices[p] : *base;
        if (step == QvNodeStep::ChainRoot) {
            QvMatrix* middle = chain.middle >= 0 ? &matrices[chain.middle] : nullptr;
            cursor = qvNodeSolveMotionChain(&matrices[i], middle, &matrices[chain.effector], nodes,
                                            chain, motion, cursor, f, base);
        } else {
            cursor =
                qvNodeCalcMatrixEx(&matrices[i], nullptr, base, &nodes[i], i, motion, cursor, f);
        }
    }
    if (bad >= 0) qvNodeReportBad("qvNodeCalcMotionMatrices", bad, kQvNodeBadLinks);
}
