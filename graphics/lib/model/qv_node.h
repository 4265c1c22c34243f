// Node passes: one matrix per node from the rest transforms, a motion or a
// pose array; the palette of skinning matrices; rest poses.
//
// Matrix arrays (one per node) and palettes (one per matrix slot) belong to
// the caller. A null base is the identity. The passes walk the node array
// once in index order, without allocation.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/model/qv_node_record.h"

struct QvObject;
struct QvMotion;

// Rest transforms; chain flags ignored.
void qvNodeCalcRestMatrices(QvMatrix* matrices, const QvObject* model, const QvMatrix* base);
// Nothing without bit 0 of the motion; the rest pass when the motion is
// inactive at frame; otherwise local transforms from the motion with the
// chains solved.
void qvNodeCalcMotionMatrices(QvMatrix* matrices, const QvObject* model, const QvMotion* motion,
                              float frame, const QvMatrix* base);
// From one pose per node, with the chains solved.
void qvNodeCalcMatrices(QvMatrix* matrices, const QvObject* model, const QvPose* poses,
                        const QvMatrix* base);
// As qvNodeCalcMatrices; visit (when given) is called for every node posed
// on its own (not by a chain's solver) right after its matrix is made, so
// that what it changes reaches the node's children.
using QvNodeVisit = void (*)(int32_t node, QvMatrix* matrix, void* context);
void qvNodeCalcMatricesVisit(QvMatrix* matrices, const QvObject* model, const QvPose* poses,
                             const QvMatrix* base, QvNodeVisit visit, void* context);
// palette[slot] = (premultiply *) matrices[i] (* inverse bind unless flag
// 0x8) for every node with a slot below the model's matrix-slot count.
void qvNodeCalcBindMatrices(QvMatrix* palette, const QvObject* model, const QvMatrix* matrices,
                            const QvMatrix* premultiply);
// dst[k] = m * src[k] for k below count; with src null every dst[k] = m.
void qvNodeMatrixMul(QvMatrix* dst, const QvMatrix* m, const QvMatrix* src, int32_t count);

void qvPoseSetRest(QvPose* poses, const QvObject* model);
void qvPoseSetRestNode(QvPose* pose, const QvObject* model, int32_t index);

// Local transforms applied onto m (the parent's matrix, or the base for a
// root); base is never null here.
void qvNodeApplyRestTransform(QvMatrix* m, const QvNodeRecord* node, const QvMatrix* base);
void qvNodeApplyPoseTransform(QvMatrix* m, const QvNodeRecord* node, const QvPose* pose,
                              const QvMatrix* base);
// The 0x1000 / normalise step shared by every local transform: with 0x1000
// the 3x3 part becomes the base's, otherwise the flagged axes are
// normalised.
void qvNodeApplyAxisFlags(QvMatrix* m, uint32_t flags, const QvMatrix* base);
// The rest quaternion of a node by its order code (identity with flag 0x2;
// X angle only on chain joints).
void qvNodeRestQuat(QvQuaternion* q, const QvNodeRecord* node);
