// Node-tree traversals: one depth-first walk per model and frame that
// computes every node's matrix (from the rest transforms, a motion, pose
// records or two blended motions) on the caller's matrix stack, writes the
// palette and marks each node's visibility word against the current view;
// single-node world-matrix queries; visibility passes over models already
// placed.
//
// Walks follow the first-child and next-sibling links as the model check
// accepted them; a link to a node whose parent is not the node walked from
// is not followed, and no walk visits more nodes than the model has. The
// traversals do not test the stack's capacity (a full stack refuses pushes:
// wrong matrices, nothing written outside the stack).
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_matrix_stack.h"
#include "graphics/lib/model/qv_node_record.h"

struct QvObject;
struct QvMotion;

// Visibility word of a node, accumulated by OR (callers clear the words
// before a pass).
enum : uint32_t {
    QV_VIS_HIDDEN = 0x1,  // node flag 0x10 / 0x20, visibility channel, or culled
    QV_VIS_INSIDE = 0x2,
    QV_VIS_CROSS_NEAR = 0x4,
    QV_VIS_CROSS_FAR = 0x8,
    QV_VIS_OUTSIDE = 0x10,
    QV_VIS_CULLED = 0x400,  // culled, with cull mode QV_CULL_MARK_CULLED
};

// Cull mode bits; 0 = no view tests (node flags 0x10 and 0x20 still mark).
enum : uint32_t {
    QV_CULL_MARK_CULLED = 0x2,  // culled nodes get 0x400 instead of 0x1
    QV_CULL_ALL_NODES = 0x8,    // test nodes without a palette slot; marks pass to the subtree
    QV_CULL_NODE_SCALE = 0x10,  // every radius scaled by the node matrix's own scale
    QV_CULL_SPHERES = 0x20,     // never use boxes
};

// Rest transforms, no inverse kinematics.
void qvNodeTraverseRest(QvMatrix* palette, uint32_t* visibility, const QvObject* model,
                        const QvMatrix* base, QvMatrixStack* stack, uint32_t mode);
// Nothing without bit 0 of the motion; the rest traversal when the motion is
// inactive at frame; otherwise local transforms from the motion, visibility
// channels and inverse kinematics.
void qvNodeCalcFrame(QvMatrix* palette, uint32_t* visibility, const QvObject* model,
                     const QvMotion* motion, float frame, const QvMatrix* base,
                     QvMatrixStack* stack, uint32_t mode);
// From one pose record per node, with inverse kinematics.
void qvNodeTraversePose(QvMatrix* palette, uint32_t* visibility, const QvObject* model,
                        const QvPose* poses, const QvMatrix* base, QvMatrixStack* stack,
                        uint32_t mode);
// Two motions sampled per node and blended by weight (0: A, 1: B); no
// inverse kinematics, no visibility channels. With only one motion usable
// (bit 0 and active) this is qvNodeCalcFrame with that one; with neither
// having bit 0 nothing happens.
void qvNodeTraverseBlend(QvMatrix* palette, uint32_t* visibility, const QvObject* model,
                         const QvMotion* motionA, float frameA, const QvMotion* motionB,
                         float frameB, float weight, const QvMatrix* base, QvMatrixStack* stack,
                         uint32_t mode);

// One node's world matrix: from the rest transforms (no inverse
// kinematics); from a motion (nothing without bit 0, the rest query when
// inactive) or from pose records, chain members solved with their chain.
// An index outside the model writes nothing.
void qvNodeCalcWorldEx(QvMatrix* out, const QvObject* model, int32_t index, const QvMatrix* base);
void qvNodeCalcWorld(QvMatrix* out, const QvObject* model, int32_t index, const QvMotion* motion,
                     float frame, const QvMatrix* base);
void qvNodeCalcWorldPose(QvMatrix* out, const QvObject* model, int32_t index,
                         const QvPose* poses, const QvMatrix* base);

// Marks every node of a model placed as a whole by one object matrix.
void qvNodeCullRigid(uint32_t* visibility, const QvObject* model, const QvMatrix* object,
                     uint32_t mode);
// Marks the nodes with palette slots from an already computed palette.
void qvNodeCullPalette(uint32_t* visibility, const QvMatrix* palette, const QvObject* model,
                       uint32_t mode);
// Marks node index of the count nodes with its node matrix; factor scales
// the sphere radius unless the mode has QV_CULL_NODE_SCALE.
void qvNodeCullMark(uint32_t* visibility, const QvNodeRecord* nodes, int32_t count, int32_t index,
                    const QvMatrix* node, float factor, uint32_t mode);
// ORs bits into the word of every node from firstChild on through its
// siblings and all their descendants.
void qvNodeMarkSubtree(uint32_t* visibility, const QvNodeRecord* nodes, int32_t count,
                       int32_t firstChild, uint32_t bits);

// The scale factors kept between calls: rest, motion, and pose/blend walks.
float qvNodeRestFactor();
float qvNodeMotionFactor();
float qvNodePoseFactor();
