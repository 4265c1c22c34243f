// Shared pieces of the node passes: the node array of a model, safe parent
// lookup, chain layout, and the one report a pass makes about bad links.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/model/qv_object.h"

struct QvMotion;

struct QvNodeSpan {
    const QvNodeRecord* nodes;
    int32_t count;  // 0 when the model has no nodes
};

inline QvNodeSpan qvNodeSpanOf(const QvObject* model) {
    if (model == nullptr) return {nullptr, 0};
    const QvNodeRecord* nodes = qvObjectNodes(model);
    if (nodes == nullptr || model->nodeCount <= 0) return {nullptr, 0};
    return {nodes, model->nodeCount};
}

inline const QvMatrix* qvNodeBaseOrIdentity(const QvMatrix* base) {
    return base != nullptr ? base : &kQvMtxIdentity;
}

// The parent of node i when it precedes i (the array passes read the
// parent's finished matrix), else -1: a root, or a link the pass cannot
// follow.
inline int32_t qvNodeParentBefore(const QvNodeRecord* nodes, int32_t i) {
    const int32_t p = nodes[i].parent;
    return (p >= 0 && p < i) ? p : -1;
}

// True when node i names a parent that the array passes cannot use (out of
// range or not before i); -1 (a root) is not bad.
inline bool qvNodeParentBad(const QvNodeRecord* nodes, int32_t i) {
    const int32_t p = nodes[i].parent;
    return p != -1 && !(p >= 0 && p < i);
}

// Members of one chain; middle is -1 for a one-bone chain.
struct QvNodeChain {
    int32_t root, middle, effector;
};

// The chain rooted at node root (flag 0x8000 or 0x4000) when its child
// links stay inside the array and name distinct nodes after the root.
bool qvNodeChainOf(const QvNodeRecord* nodes, int32_t count, int32_t root, QvNodeChain* chain);

// True when a member node (0x10000 or 0x2000 without a root flag) is
// written by the solver of a valid chain rooted before it, at an index of
// at least minRoot (the pass's first solvable root), so the array passes
// skip it; false when they must evaluate it as an ordinary node.
bool qvNodeWrittenByChain(const QvNodeRecord* nodes, int32_t count, int32_t i, int32_t minRoot);

// The valid chain that node i belongs to as root, middle joint or
// effector (an 0x2000 node is the effector of its parent's chain).
bool qvNodeChainContaining(const QvNodeRecord* nodes, int32_t count, int32_t i,
                           QvNodeChain* chain);

// Solves a chain from pose records: p holds the parent frame on entry and
// leaves as the root's matrix; middle (two-bone chains only) and effector
// are written. An effector with 0x1000 takes the base's 3x3 part.
void qvNodeSolvePoseChain(QvMatrix* p, QvMatrix* middle, QvMatrix* effector,
                          const QvObject* model, const QvNodeChain& chain, const QvPose* poses,
                          const QvMatrix* base);
// The same from a motion at a mapped frame, the local matrices built from
// the motion with the channel cursor threaded from the root down; answers
// the cursor after the root.
int32_t qvNodeSolveMotionChain(QvMatrix* p, QvMatrix* middle, QvMatrix* effector,
                               const QvNodeRecord* nodes, const QvNodeChain& chain,
                               const QvMotion* motion, int32_t cursor, float frame,
                               const QvMatrix* base);

// What an array pass does with node i.
enum class QvNodeStep {
    Pose,          // an ordinary node: posed from its parent
    PoseBadChain,  // chain flags no valid chain covers: posed on its own, a bad link
    ChainRoot,     // the root of a valid chain (filled in): the solver writes the chain
    ChainMember    // skipped: written by the solver of a chain rooted before it
};
// The step for node i; minRoot as for qvNodeWrittenByChain.
QvNodeStep qvNodeStepOf(const QvNodeRecord* nodes, int32_t count, int32_t i, int32_t minRoot,
                        QvNodeChain* chain);

// Prints one error naming the pass, the first node it could not use as
// recorded, and what was wrong.
void qvNodeReportBad(const char* pass, int32_t node, const char* what);

constexpr const char* kQvNodeBadLinks = "parent or chain link out of order or out of range";
constexpr const char* kQvNodeBadSlot = "palette slot out of range";
