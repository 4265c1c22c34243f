// Whole-array node passes from rest transforms and from pose records, and
// the palette pass.
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_internal.h"
#include "graphics/lib/model/qv_node_matrix.h"
#include "graphics/lib/motion/qv_ik.h"


// Fills one matrix per node from rest records or poses, and turns such matrices into palette
// entries. The two node passes run in array order: each node starts from a copy of its parent's
// finished matrix and applies its local transform in place, so a parent must precede its children.
// The palette pass needs the finished array, which it reads by node index and writes by slot. A
// bad link or slot does not stop a pass; the first one is reported after the loop.
void qvNodeCalcRestMatrices(QvMatrix* matrices, const QvObject* model, const QvMatrix* base) {
    const QvNodeSpan span = qvNodeSpanOf(model);
    if (span.count == 0 || matrices == nullptr) return;
    base = qvNodeBaseOrIdentity(base);
    int32_t bad = -1;
    for (int32_t i = 0; i < span.count; ++i) {
        if (bad < 0 && i > 0 && qvNodeParentBad(span.nodes, i)) bad = i;
        const int32_t p = qvNodeParentBefore(span.nodes, i);
        matrices[i] = p >= 0 ? matrices[p] : *base;
        qvNodeApplyRestTransform(&matrices[i], &span.nodes[i], base);
    }
    if (bad >= 0) qvNodeReportBad("qvNodeCalcRestMatrices", bad, kQvNodeBadLinks);
}

void qvNodeCalcMatrices(QvMatrix* matrices, const QvObject* model, const QvPose* poses,
                        const QvMatrix* base) {
    qvNodeCalcMatricesVisit(matrices, model, poses, base, nullptr, nullptr);
}

void qvNodeCalcMatricesVisit(QvMatrix* matrices, const QvObject* model, const QvPose* poses,
                             const QvMatrix* base, QvNodeVisit visit, void* context) {
    const QvNodeSpan span = qvNodeSpanOf(model);
    if (span.count == 0 || matrices == nullptr || poses == nullptr) return;
    base = qvNodeBaseOrIdentity(base);
    const QvNodeRecord* nodes = span.nodes;
    int32_t bad = -1;
    for (int32_t i = 0; i < span.count; ++i) {
        if (bad < 0 && qvNodeParentBad(nodes, i)) bad = i;
        QvNodeChain chain;
        // A minRoot of 0 lets a chain start at node 0, which the motion pass does not allow.
        const QvNodeStep step = qvNodeStepOf(nodes, span.count, i, 0, &chain);
        if (step == QvNodeStep::ChainMember) continue;
        if (step == QvNodeStep::PoseBadChain && bad < 0) bad = i;
        const int32_t p = qvNodeParentBefore(nodes, i);
        matrices[i] = p >= 0 ? matrices[p] : *base;
        if (step == QvNodeStep::ChainRoot) {
            QvMatrix* middle = chain.middle >= 0 ? &matrices[chain.middle] : nullptr;
            // Writes the later members' matrices ahead of the loop, which is why they are skipped
            // when their own index comes up.
            qvNodeSolvePoseChain(&matrices[i], middle, &matrices[chain.effector], model, chain,
                                 poses, base);
        } else {
            qvNodeApplyPoseTransform(&matrices[i], &nodes[i], &poses[i], base);
            // Runs once the node is posed and before later nodes are built. Chain roots and solved
            // members get no call.
            if (visit != nullptr) visit(i, &matrices[i], context);
        }
    }
    if (bad >= 0) qvNodeReportBad("qvNodeCalcMatrices", bad, kQvNodeBadLinks);
}

// palette must not overlap matrices: slots need not follow node order, so a write could replace a
// matrix that is still to be read.
void qvNodeCalcBindMatrices(QvMatrix* palette, const QvObject* model, const QvMatrix* matrices,
                            const QvMatrix* premultiply) {
    const QvNodeSpan span = qvNodeSpanOf(model);
    if (span.count == 0 || palette == nullptr || matrices == nullptr) return;
    const int32_t slots = model->matrixSlotCount;
    int32_t bad = -1;
    for (int32_t i = 0; i < span.count; ++i) {
        const QvNodeRecord& node = span.nodes[i];
        const int32_t s = node.paletteSlot;
        // A slot of -1 is a normal node without an entry; any other slot outside the palette is
        // skipped and reported.
        if (s == -1) continue;
        if (s < 0 || s >= slots) {
            if (bad < 0) bad = i;
            continue;
        }
        QvMatrix* out = &palette[s];
        if (premultiply != nullptr) {
            qvMtxMultiply(out, premultiply, &matrices[i]);
            // Gives premultiply * node * inverseBind. Here out is both the result and the left
            // operand.
            if (!(node.flags & QV_NODE_BIND_IS_MATRIX)) qvMtxMultiply(out, out, &node.inverseBind);
        } else if (node.flags & QV_NODE_BIND_IS_MATRIX) {
            *out = matrices[i];
        } else {
            qvMtxMultiply(out, &matrices[i], &node.inverseBind);
        }
    }
    if (bad >= 0) qvNodeReportBad("qvNodeCalcBindMatrices", bad, kQvNodeBadSlot);
}

// A null src counts as identities, so dst is filled with copies of m. m must not lie inside dst,
// because it is read again for each element.
void qvNodeMatrixMul(QvMatrix* dst, const QvMatrix* m, const QvMatrix* src, int32_t count) {
    if (dst == nullptr || m == nullptr) return;
    for (int32_t k = 0; k < count; ++k) {
        if (src == nullptr) {
            dst[k] = *m;
        } else {
            qvMtxMultiply(&dst[k], m, &src[k]);
        }
    }
}
