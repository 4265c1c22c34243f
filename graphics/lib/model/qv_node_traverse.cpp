// The recursive node-tree walks: rest, motion, pose and blend.
#include "graphics/lib/model/qv_node_traverse.h"

#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_internal.h"
#include "graphics/lib/model/qv_node_matrix.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_internal.h"
#include "graphics/lib/view/qv_view.h"

namespace {

// Selects how Visit builds a local transform. Only kMotion and kPose solve chains; the other two
// treat chain nodes as ordinary ones.
enum class Source { kRest, kMotion, kPose, kBlend };

// The context of the walk in progress (one walk at a time).
struct Walk {
    Source source;
    QvMatrix* palette;
    uint32_t* vis;
    const QvObject* model;
    const QvNodeRecord* nodes;
    int32_t count;
    int32_t slots;
    // Not null during a walk, since Run puts the identity in place of a null base.
    const QvMatrix* base;
    QvMatrixStack* stack;
    uint32_t mode;
    const QvMotion* motion;  // motion walks, and motion A of a blend
    const QvMotion* motionB;
    float frame, frameB, weight;  // mapped frames
    const QvPose* poses;
    // Start at 0 and are carried from node to node in visit order, one for each motion.
    int32_t cursor, cursorB;
    // Points at the walk's own global below: Finish writes it at node 0 and reads it for the nodes
    // after.
    float* factor;
    int32_t budget;  // nodes still to visit
};

// Run fills the common fields, but motions, frames, weight and poses must be stored by the entry
// function before it calls Run.
Walk gWalk;
// Kept after a walk for the getters. A walk with mode 0 or without visibility marks measures
// nothing and leaves the old value.
float gRestFactor = 1.0f, gMotionFactor = 1.0f, gPoseFactor = 1.0f;

QvVector Lerp(const QvVector& a, const QvVector& b, float w) {
    // A weight of 0 gives a and 1 gives b; from 2 to 6 with w = 0.25 the result is 1.5 + 1.5 = 3.
    return {a.x * (1.0f - w) + b.x * w, a.y * (1.0f - w) + b.y * w, a.z * (1.0f - w) + b.z * w};
}

void BlendLocal(QvMatrix* m, const QvNodeRecord& node, int32_t i) {
    Walk& w = gWalk;
    QvNodePoseSample a, b;
    // Each motion keeps its own cursor, and both are sampled for every node so that both cursors
    // advance together.
    w.cursor = qvNodeSamplePose(&a, &node, i, w.motion, w.cursor, w.frame);
    w.cursorB = qvNodeSamplePose(&b, &node, i, w.motionB, w.cursorB, w.frameB);
    // A part that neither motion sampled is taken from A unmixed. If only one sampled it, the
    // other still weighs in with the value in its pose.
    const QvVector t = (a.translationSampled || b.translationSampled)
                           ? Lerp(a.pose.translation, b.pose.translation, w.weight)
                           : a.pose.translation;
    qvMtxTranslateLocal(m, t.x, t.y, t.z);
    qvNodeApplyAxisFlags(m, node.flags, w.base);
    QvQuaternion q = a.pose.rotation;
    if (a.rotation != 0 || b.rotation != 0) {
        qvQuatSlerp(&q, &a.pose.rotation, &b.pose.rotation, w.weight);
    }
    qvMtxRotateQuat(m, m, &q);
    const QvVector s = (a.scaleSampled || b.scaleSampled)
                           ? Lerp(a.pose.scale, b.pose.scale, w.weight)
                           : a.pose.scale;
    qvMtxScaleAxes(m, s.x, s.y, s.z);
}

// Palette entry and marks of node i with matrix m.
void Finish(int32_t i, const QvMatrix* m, int32_t hidden) {
    Walk& w = gWalk;
    const QvNodeRecord& node = w.nodes[i];
    const int32_t s = node.paletteSlot;
    // The palette is optional, and a node without a usable slot still gets its visibility marks.
    if (w.palette != nullptr && s >= 0 && s < w.slots) {
        if (node.flags & QV_NODE_BIND_IS_MATRIX) {
            w.palette[s] = *m;
        } else {
            qvMtxMultiply(&w.palette[s], m, &node.inverseBind);
        }
    }
    if (w.vis == nullptr) return;
    // Set before qvNodeCullMark, which then returns at once for this node.
    if (hidden != 0) w.vis[i] |= QV_VIS_HIDDEN;
    // Node 0 is finished first, so the factor is ready before any node is tested.
    if (i == 0 && w.mode != 0) *w.factor = qvMtxMaxScale(m);
    qvNodeCullMark(w.vis, w.nodes, w.count, i, m, *w.factor, w.mode);
}

void VisitList(int32_t first, int32_t parent);

// Visits the list of c's children with matrix m on top of the stack.
void VisitChildrenUnder(int32_t c, const QvMatrix* m) {
    // Children start from a copy of the stack top, so their parent's matrix has to be there.
    qvMtxStackPush(gWalk.stack, m);
    VisitList(gWalk.nodes[c].firstChild, c);
    qvMtxStackPop(gWalk.stack);
}

// A chain root: solves the chain on a pushed copy of the parent's matrix and
// walks on below it; the stack is back at the parent's matrix afterwards.
void VisitChain(const QvNodeChain& chain) {
    Walk& w = gWalk;
    qvMtxStackPush(w.stack, nullptr);
    QvMatrix* p = qvMtxStackTop(w.stack);
    QvMatrix middle = kQvMtxIdentity, effector = kQvMtxIdentity;
    QvMatrix* mid = chain.middle >= 0 ? &middle : nullptr;
    if (w.source == Source::kMotion) {
        w.cursor = qvNodeSolveMotionChain(p, mid, &effector, w.nodes, chain, w.motion, w.cursor,
                                          w.frame, w.base);
    } else {
        qvNodeSolvePoseChain(p, mid, &effector, w.model, chain, w.poses, w.base);
    }
    const QvMatrix root = *p;
    // Middle and effector do not come through VisitList, so their share of the budget is taken
    // here.
    w.budget -= chain.middle >= 0 ? 2 : 1;  // the root was counted by its list
    Finish(chain.root, &root, 0);
    if (mid != nullptr) Finish(chain.middle, &middle, 0);
    Finish(chain.effector, &effector, 0);

    VisitChildrenUnder(chain.effector, &effector);
    // The effector's siblings hang from its parent: the middle joint in a two-bone chain, the root
    // in a one-bone chain.
    const QvMatrix* effectorSiblings = mid != nullptr ? &middle : &root;
    qvMtxStackPush(w.stack, effectorSiblings);
    VisitList(w.nodes[chain.effector].nextSibling, w.nodes[chain.effector].parent);
    qvMtxStackPop(w.stack);
    // After the pop the root's matrix is on top again, which is the parent frame these siblings
    // need.
    if (mid != nullptr) VisitList(w.nodes[chain.middle].nextSibling, chain.root);
    qvMtxStackPop(w.stack);
}

void Visit(int32_t i) {
    Walk& w = gWalk;
    const QvNodeRecord& node = w.nodes[i];
    if (w.source == Source::kMotion || w.source == Source::kPose) {
        QvNodeChain chain;
        // If the chain is invalid or the budget cannot cover its other members, the root falls
        // through and is posed as an ordinary node.
        if ((node.flags & (QV_NODE_IK_ONE_ROOT | QV_NODE_IK_TWO_ROOT)) &&
            qvNodeChainOf(w.nodes, w.count, i, &chain) && w.budget >= (chain.middle >= 0 ? 2 : 1)) {
            VisitChain(chain);
            return;
        }
    }
    // The new top starts as a copy of the parent's matrix, and the local transform is applied to
    // it in place.
    qvMtxStackPush(w.stack, nullptr);
    QvMatrix* m = qvMtxStackTop(w.stack);
    uint32_t hidden = 0;
    switch (w.source) {
        case Source::kRest:
            qvNodeApplyRestTransform(m, &node, w.base);
            break;
        case Source::kMotion:
            // Only a motion can set hidden; for the other sources it stays 0.
            w.cursor = qvNodeCalcMatrixEx(m, &hidden, w.base, &node, i, w.motion, w.cursor, w.frame);
            break;
        case Source::kPose:
            qvNodeApplyPoseTransform(m, &node, &w.poses[i], w.base);
            break;
        case Source::kBlend:
            BlendLocal(m, node, i);
            break;
    }
    // Must precede the children: a subtree mark made here lets them skip their own tests.
    Finish(i, m, int32_t(hidden));
    VisitList(node.firstChild, i);
    qvMtxStackPop(w.stack);
}

// Visits c and its siblings, all children of parent.
void VisitList(int32_t c, int32_t parent) {
    Walk& w = gWalk;
    // The parent check rejects links into another part of the tree. The budget is shared by the
    // whole walk, so cyclic links end it instead of recursing without limit.
    while (c >= 0 && c < w.count && w.nodes[c].parent == parent && w.budget > 0) {
        --w.budget;
        Visit(c);
        c = w.nodes[c].nextSibling;
    }
}

// Sets up the context and walks from node 0 with the base on the stack.
void Run(Source source, QvMatrix* palette, uint32_t* vis, const QvObject* model,
         const QvMatrix* base, QvMatrixStack* stack, uint32_t mode, float* factor) {
    const QvNodeSpan span = qvNodeSpanOf(model);
    if (span.count == 0 || stack == nullptr) return;
    Walk& w = gWalk;
    w.source = source;
    w.palette = palette;
    w.vis = vis;
    w.model = model;
    w.nodes = span.nodes;
    w.count = span.count;
    w.slots = model->matrixSlotCount;
    w.base = qvNodeBaseOrIdentity(base);
    w.stack = stack;
    w.mode = mode;
    w.cursor = w.cursorB = 0;
    w.factor = factor;
    w.budget = span.count;
    // Visit copies the stack top, so the base must be loaded before node 0 is visited.
    qvMtxStackLoad(stack, w.base);
    // Node 0 is visited directly and not through VisitList, so it is counted here: 5 nodes leave
    // 4. Its siblings are not walked.
    w.budget = span.count - 1;
    Visit(0);
}

bool Usable(const QvMotion* motion) {
    return motion != nullptr && (motion->flags & QV_MOTION_NODE) != 0;
}

}  // namespace

float qvNodeRestFactor() { return gRestFactor; }
float qvNodeMotionFactor() { return gMotionFactor; }
float qvNodePoseFactor() { return gPoseFactor; }

void qvNodeTraverseRest(QvMatrix* palette, uint32_t* visibility, const QvObject* model,
                        const QvMatrix* base, QvMatrixStack* stack, uint32_t mode) {
    Run(Source::kRest, palette, visibility, model, base, stack, mode, &gRestFactor);
}

void qvNodeCalcFrame(QvMatrix* palette, uint32_t* visibility, const QvObject* model,
                     const QvMotion* motion, float frame, const QvMatrix* base,
                     QvMatrixStack* stack, uint32_t mode) {
    if (!Usable(motion)) return;
    float f;
    // An unmapped frame falls back to the rest walk, which updates the rest factor and not the
    // motion factor.
    if (!qvMotionMapFrame(&f, motion->flags, motion->start, motion->end, frame)) {
        qvNodeTraverseRest(palette, visibility, model, base, stack, mode);
        return;
    }
    // Stored only now, once the motion is known to be usable and the frame is mapped.
    gWalk.motion = motion;
    gWalk.frame = f;
    qvMotionSetCurrentModel(model);
    Run(Source::kMotion, palette, visibility, model, base, stack, mode, &gMotionFactor);
}

void qvNodeTraversePose(QvMatrix* palette, uint32_t* visibility, const QvObject* model,
                        const QvPose* poses, const QvMatrix* base, QvMatrixStack* stack,
                        uint32_t mode) {
    if (poses == nullptr) return;
    gWalk.poses = poses;
    Run(Source::kPose, palette, visibility, model, base, stack, mode, &gPoseFactor);
}

void qvNodeTraverseBlend(QvMatrix* palette, uint32_t* visibility, const QvObject* model,
                         const QvMotion* motionA, float frameA, const QvMotion* motionB,
                         float frameB, float weight, const QvMatrix* base, QvMatrixStack* stack,
                         uint32_t mode) {
    const bool usableA = Usable(motionA), usableB = Usable(motionB);
    if (!usableA && !usableB) return;
    float fa = frameA, fb = frameB;
    const bool activeA =
        usableA && qvMotionMapFrame(&fa, motionA->flags, motionA->start, motionA->end, frameA);
    const bool activeB =
        usableB && qvMotionMapFrame(&fb, motionB->flags, motionB->start, motionB->end, frameB);
    // Blending needs two usable motions that are both active; two inactive ones go to the rest
    // walk below. Otherwise one motion plays alone and the weight is ignored.
    if (!usableA || !usableB || activeA != activeB) {
        // Without a usable B the choice is A, active or not. If A is usable but inactive while B
        // is active, useA is false and B plays at frameB.
        const bool useA = usableB ? (usableA && activeA) : true;
        // Passes the unmapped frame, because qvNodeCalcFrame does its own mapping.
        qvNodeCalcFrame(palette, visibility, model, useA ? motionA : motionB,
                        useA ? frameA : frameB, base, stack, mode);
        return;
    }
    // Both activity flags are equal at this point, so testing A covers B.
    if (!activeA) {  // both inactive: both sample the rest pose
        qvNodeTraverseRest(palette, visibility, model, base, stack, mode);
        return;
    }
    gWalk.motion = motionA;
    gWalk.motionB = motionB;
    gWalk.frame = fa;
    gWalk.frameB = fb;
    gWalk.weight = weight;
    qvMotionSetCurrentModel(model);
    // A blend shares the pose walk's factor, so qvNodePoseFactor answers for whichever of the two
    // measured it last.
    Run(Source::kBlend, palette, visibility, model, base, stack, mode, &gPoseFactor);
}
