// Single-node world matrices: the node's ancestors applied from the root
// down (recursion on the parent link), chain members solved with their
// chain.
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_internal.h"
#include "graphics/lib/model/qv_node_traverse.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_internal.h"

namespace {

// At most one of motion and poses is set. World takes the motion path when motion is non-null and
// reads poses otherwise; RestWorld uses neither.
struct Query {
    const QvObject* model;
    const QvNodeRecord* nodes;
    int32_t count;
    const QvMatrix* base;
    const QvMotion* motion;  // motion query
    float frame;             // mapped
    const QvPose* poses;     // pose query
};

// Recurses before it applies anything, so out starts as the base and takes the transforms from the
// root down. For a node 5 under 2 under root 0, the order is base, 0, 2, 5.
void RestWorld(QvMatrix* out, const Query& q, int32_t i) {
    const int32_t p = qvNodeParentBefore(q.nodes, i);
    if (p >= 0) {
        RestWorld(out, q, p);
    } else {
        *out = *q.base;
    }
    qvNodeApplyRestTransform(out, &q.nodes[i], q.base);
}

// Motion and pose queries; answers the channel cursor after node i.
int32_t World(QvMatrix* out, const Query& q, int32_t i) {
    QvNodeChain chain;
    // Tested before the plain path because a member's matrix comes from solving the whole chain.
    // The recursion therefore resumes at the parent of the chain's root, even when i is the middle
    // or the effector.
    if (qvNodeChainContaining(q.nodes, q.count, i, &chain)) {
        QvMatrix p, middle, effector;
        const int32_t parent = qvNodeParentBefore(q.nodes, chain.root);
        int32_t cursor = 0;
        if (parent >= 0) {
            cursor = World(&p, q, parent);
        } else {
            p = *q.base;
        }
        // A chain without a middle node has a negative index here, and the solvers get null for
        // that output.
        QvMatrix* mid = chain.middle >= 0 ? &middle : nullptr;
        if (q.motion != nullptr) {
            cursor = qvNodeSolveMotionChain(&p, mid, &effector, q.nodes, chain, q.motion, cursor,
                                            q.frame, q.base);
        } else {
            qvNodeSolvePoseChain(&p, mid, &effector, q.model, chain, q.poses, q.base);
        }
        *out = i == chain.root ? p : i == chain.middle ? middle : effector;
        return cursor;
    }
    const int32_t p = qvNodeParentBefore(q.nodes, i);
    int32_t cursor = 0;
    if (p >= 0) {
        // The parent's cursor is where this node's channel lookup starts, so ancestors must be
        // evaluated first. Pose queries just pass the initial 0 through.
        cursor = World(out, q, p);
    } else {
        *out = *q.base;
    }
    if (q.motion != nullptr) {
        return qvNodeCalcMatrixEx(out, nullptr, q.base, &q.nodes[i], i, q.motion, cursor, q.frame);
    }
    qvNodeApplyPoseTransform(out, &q.nodes[i], &q.poses[i], q.base);
    return cursor;
}

// Leaves motion and poses null for the caller to fill in. With 4 nodes, indices 0 to 3 pass; -1
// and 4 return false with q and out untouched.
bool Prepare(Query* q, QvMatrix* out, const QvObject* model, int32_t index, const QvMatrix* base) {
    const QvNodeSpan span = qvNodeSpanOf(model);
    if (out == nullptr || index < 0 || index >= span.count) return false;
    *q = {model, span.nodes, span.count, qvNodeBaseOrIdentity(base), nullptr, 0.0f, nullptr};
    return true;
}

}  // namespace

void qvNodeCalcWorldEx(QvMatrix* out, const QvObject* model, int32_t index, const QvMatrix* base) {
    Query q;
    if (Prepare(&q, out, model, index, base)) RestWorld(out, q, index);
}

void qvNodeCalcWorld(QvMatrix* out, const QvObject* model, int32_t index, const QvMotion* motion,
                     float frame, const QvMatrix* base) {
    if (motion == nullptr || !(motion->flags & QV_MOTION_NODE)) return;
    float f;
    if (!qvMotionMapFrame(&f, motion->flags, motion->start, motion->end, frame)) {
        qvNodeCalcWorldEx(out, model, index, base);
        return;
    }
    Query q;
    if (!Prepare(&q, out, model, index, base)) return;
    q.motion = motion;
    q.frame = f;
    // Set only once the query is accepted, and before World samples the motion.
    qvMotionSetCurrentModel(model);
    World(out, q, index);
}

void qvNodeCalcWorldPose(QvMatrix* out, const QvObject* model, int32_t index,
                         const QvPose* poses, const QvMatrix* base) {
    Query q;
    // Null poses are refused first, since World would index them for a query without a motion.
    if (poses == nullptr || !Prepare(&q, out, model, index, base)) return;
    q.poses = poses;
    World(out, q, index);
}
