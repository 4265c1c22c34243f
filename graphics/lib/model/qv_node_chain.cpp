// Chain layout checks shared by the node passes.
#include "framework/core/debug.h"
#include "graphics/lib/model/qv_node_internal.h"
#include "graphics/lib/model/qv_node_matrix.h"
#include "graphics/lib/motion/qv_ik.h"

namespace {

// Finds the one- or two-bone chain a node belongs to and sorts nodes into those posed on their own
// and those a chain's solver writes. Chains are read from root to effector through first-child
// links, and each link must lead to a higher index inside the array, so a pass in index order
// meets the root before its joints. Lookups from a joint climb to the root, then read the chain
// down again to confirm it.
bool Inside(int32_t i, int32_t after, int32_t count) { return i > after && i < count; }

}  // namespace

// Leaves chain untouched on failure. The two-bone flag wins when both root flags are set; middle
// is -1 for one bone.
bool qvNodeChainOf(const QvNodeRecord* nodes, int32_t count, int32_t root, QvNodeChain* chain) {
    if (root < 0 || root >= count) return false;
    const uint32_t flags = nodes[root].flags;
    if (flags & QV_NODE_IK_TWO_ROOT) {
        const int32_t middle = nodes[root].firstChild;
        if (!Inside(middle, root, count)) return false;
        const int32_t effector = nodes[middle].firstChild;
        if (!Inside(effector, middle, count)) return false;
        *chain = {root, middle, effector};
        return true;
    }
    if (flags & QV_NODE_IK_ONE_ROOT) {
        const int32_t effector = nodes[root].firstChild;
        if (!Inside(effector, root, count)) return false;
        *chain = {root, -1, effector};
        return true;
    }
    return false;
}

// With root 3, middle 4 and effector 5, node 5 climbs through 4 to 3 and matches; a second child 6
// of node 4 fails, though chain is already filled.
bool qvNodeChainContaining(const QvNodeRecord* nodes, int32_t count, int32_t i,
                           QvNodeChain* chain) {
    constexpr uint32_t kRoots = QV_NODE_IK_ONE_ROOT | QV_NODE_IK_TWO_ROOT;
    if (i < 0 || i >= count) return false;
    if (nodes[i].flags & kRoots) return qvNodeChainOf(nodes, count, i, chain);
    const int32_t p = qvNodeParentBefore(nodes, i);
    if (p < 0) return false;
    if (nodes[p].flags & kRoots) {
        // i is the middle joint or the one-bone effector of its parent's chain.
        return qvNodeChainOf(nodes, count, p, chain) &&
               (chain->middle == i || (chain->middle < 0 && chain->effector == i));
    }
    if (nodes[p].flags & QV_NODE_IK_MIDDLE) {
        const int32_t root = qvNodeParentBefore(nodes, p);
        return root >= 0 && (nodes[root].flags & QV_NODE_IK_TWO_ROOT) &&
               qvNodeChainOf(nodes, count, root, chain) && chain->middle == p &&
               chain->effector == i;
    }
    return false;
}

// i must be a valid index, because its flags are read before any range check.
bool qvNodeWrittenByChain(const QvNodeRecord* nodes, int32_t count, int32_t i, int32_t minRoot) {
    constexpr uint32_t kRoots = QV_NODE_IK_ONE_ROOT | QV_NODE_IK_TWO_ROOT;
    QvNodeChain chain;
    return !(nodes[i].flags & kRoots) && qvNodeChainContaining(nodes, count, i, &chain) &&
           chain.root >= minRoot;
}

void qvNodeSolvePoseChain(QvMatrix* p, QvMatrix* middle, QvMatrix* effector,
                          const QvObject* model, const QvNodeChain& chain, const QvPose* poses,
                          const QvMatrix* base) {
    if (chain.middle >= 0) {
        qvIkSolveTwo(p, middle, effector, model, poses, base, chain.root);
    } else {
        qvIkSolveOne(p, effector, model, poses, base, chain.root);
    }
    // Must follow the solve, which would otherwise overwrite the base's rotation.
    if (qvObjectNodes(model)[chain.effector].flags & QV_NODE_BASE_ROTATION) {
        qvMtxCopyRotationC(effector, base);
    }
}

// Fills chain only for ChainRoot. A member whose root lies below minRoot, say root 3 with minRoot
// 4, gets PoseBadChain, as does a broken chain.
QvNodeStep qvNodeStepOf(const QvNodeRecord* nodes, int32_t count, int32_t i, int32_t minRoot,
                        QvNodeChain* chain) {
    const uint32_t flags = nodes[i].flags;
    if (!(flags & QV_NODE_IK_MEMBERS)) return QvNodeStep::Pose;
    if (flags & (QV_NODE_IK_TWO_ROOT | QV_NODE_IK_ONE_ROOT)) {
        if (qvNodeChainOf(nodes, count, i, chain)) return QvNodeStep::ChainRoot;
    } else if (qvNodeWrittenByChain(nodes, count, i, minRoot)) {
        return QvNodeStep::ChainMember;
    }
    return QvNodeStep::PoseBadChain;
}

void qvNodeReportBad(const char* pass, int32_t node, const char* what) {
    PlErrorPrintf("%s: node %d: %s", pass, int(node), what);
}
