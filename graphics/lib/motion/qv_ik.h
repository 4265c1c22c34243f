// Inverse kinematics of one- and two-bone node chains.
//
// A one-bone chain is a root (flag 0x4000) whose first child is the
// effector (0x2000); a two-bone chain a root (0x8000), its first child the
// middle joint (0x10000) and that joint's first child the effector. Bones
// lie along the local X axis; their lengths are the x half extent of the
// root's and the middle joint's records, the bend direction flag 0x20000 of
// the middle joint. The effector's translation, taken in base space, is the
// target.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/model/qv_node_record.h"

struct QvObject;

// Chains from pose records. root holds the parent frame on entry and the
// root's world matrix on return; middle and effector receive theirs. A null
// base is the identity. A root index that does not name a chain of that
// kind, with its child links inside the node array, leaves every output as
// it was.
void qvIkSolveOne(QvMatrix* root, QvMatrix* effector, const QvObject* model, const QvPose* poses,
                  const QvMatrix* base, int32_t rootIndex);
void qvIkSolveTwo(QvMatrix* root, QvMatrix* middle, QvMatrix* effector, const QvObject* model,
                  const QvPose* poses, const QvMatrix* base, int32_t rootIndex);

// The solvers proper. p: the parent frame in, the root's world matrix out.
// l1, l2: local matrices of the root and the middle joint (read only). e:
// the effector's local rotation and scale with the target as translation
// in, its world matrix out.
void qvIkAimOne(QvMatrix* p, const QvMatrix* l1, QvMatrix* e, float length);
void qvIkAimTwo(QvMatrix* p, const QvMatrix* l1, QvMatrix* middle, const QvMatrix* l2, QvMatrix* e,
                float length1, float length2, int32_t bend);

// m = m * Rz * Ry turning m's X axis toward point (in m's own space). A
// point on the Z axis skips the Rz step; the origin leaves m as it was.
void qvMtxAimX(QvMatrix* m, const QvVector* point);

// Angles of the triangle with sides a (first bone), b (root to target) and
// c (second bone): A at the root between the first bone and the target
// line, B the inner angle at the middle joint. Cosines are clamped to
// [-1, 1] (sine 0 there); a side of length 0 gives cosine 1, sine 0.
void qvIkTriangle(float* sinA, float* cosA, float* sinB, float* cosB, float a, float b, float c);
void qvIkTriangleOne(float* sinA, float* cosA, float a, float b, float c);
