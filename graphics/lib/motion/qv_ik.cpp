// One- and two-bone solvers, the aim and triangle helpers, and the chain
// preparation from pose records.
#include "graphics/lib/motion/qv_ik.h"

#include <cmath>

#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/lib/model/qv_node_internal.h"
#include "graphics/lib/model/qv_node_matrix.h"

namespace {

// Cosine num / den clamped to [-1, 1] with its sine; a zero or non-finite
// quotient (a side of length 0) gives the angle 0.
void ClampedAngle(float num, float den, float* s, float* c) {
    const float v = num / den;
    if (den == 0.0f || !std::isfinite(v)) {
        *c = 1.0f, *s = 0.0f;
    } else if (v > 1.0f) {
        *c = 1.0f, *s = 0.0f;
    } else if (v < -1.0f) {
        *c = -1.0f, *s = 0.0f;
    } else {
        *c = v, *s = std::sqrt(1.0f - v * v);
    }
}

// 1 / a for the X scale of a bone, 1 for a zero or non-finite scale (the
// scale cannot be taken out; the bone collapses instead of turning NaN).
float InverseScale(float a) {
    const float inv = 1.0f / a;
    return (a != 0.0f && std::isfinite(inv)) ? inv : 1.0f;
}

QvVector Translation(const QvMatrix* m) { return {m->m[12], m->m[13], m->m[14]}; }

void SetTranslation(QvMatrix* m, const QvVector& t) {
    m->m[12] = t.x, m->m[13] = t.y, m->m[14] = t.z;
}

// The target in p's own space; a singular p gives the origin (the aim is
// then skipped).
QvVector TargetInFrame(const QvMatrix* p, const QvMatrix* e) {
    QvMatrix inv;
    qvMtxInverse(&inv, p);
    const QvVector t = Translation(e);
    QvVector local;
    qvPointTransform(&local, &inv, &t);
    return local;
}

// Q = identity with e's 3x3 part; e's 3x3 part := frame's.
QvMatrix TakeRotation(QvMatrix* e, const QvMatrix* frame) {
    QvMatrix q = kQvMtxIdentity;
    qvMtxCopyRotationC(&q, e);
    qvMtxCopyRotationC(e, frame);
    return q;
}

}  // namespace

void qvMtxAimX(QvMatrix* m, const QvVector* point) {
    const float x = point->x, y = point->y, z = point->z;
    const float d = std::sqrt(x * x + y * y);
    if (d > 0.0f) qvMtxRotZSinCos(m, y / d, x / d);
    const float lengthSq = x * x + y * y + z * z;
    if (!(lengthSq > 0.0f) || !std::isfinite(lengthSq)) return;
    const float r = 1.0f / std::sqrt(lengthSq);
    qvMtxRotYSinCos(m, -z * r, d * r);
}

void qvIkTriangleOne(float* sinA, float* cosA, float a, float b, float c) {
    ClampedAngle(a * a + b * b - c * c, 2.0f * a * b, sinA, cosA);
}

void qvIkTriangle(float* sinA, float* cosA, float* sinB, float* cosB, float a, float b, float c) {
    qvIkTriangleOne(sinA, cosA, a, b, c);
    ClampedAngle(a * a - b * b + c * c, 2.0f * a * c, sinB, cosB);
}

void qvIkAimOne(QvMatrix* p, const QvMatrix* l1, QvMatrix* e, float length) {
    const QvVector target = TargetInFrame(p, e);
    qvMtxAimX(p, &target);

    const float a = l1->m[0];
    QvMatrix local = *l1;
    qvMtxScaleAxes(&local, InverseScale(a), 1.0f, 1.0f);
    qvMtxMultiply(p, p, &local);

    const QvMatrix q = TakeRotation(e, p);
    const QvVector boneEnd = {a * length, 0.0f, 0.0f};
    QvVector end;
    qvPointTransform(&end, p, &boneEnd);
    SetTranslation(e, end);
    qvMtxMultiply(e, e, &q);

    qvMtxScaleAxes(p, a, 1.0f, 1.0f);
    qvMtxScaleAxes(e, a, 1.0f, 1.0f);
}

void qvIkAimTwo(QvMatrix* p, const QvMatrix* l1, QvMatrix* middle, const QvMatrix* l2, QvMatrix* e,
                float length1, float length2, int32_t bend) {
    const QvVector target = TargetInFrame(p, e);
    const float f = std::sqrt(target.x * target.x + target.y * target.y + target.z * target.z);
    qvMtxAimX(p, &target);

    const float a1 = l1->m[0], a2 = l2->m[0];
    QvMatrix local1 = *l1, local2 = *l2;
    qvMtxScaleAxes(&local1, InverseScale(a1), 1.0f, 1.0f);
    qvMtxScaleAxes(&local2, InverseScale(a2), 1.0f, 1.0f);
    const float s2 = a1 * a2;
    const float bone1 = a1 * length1;
    const float bone2 = length2 * s2;

    float sinA, cosA, sinB, cosB;
    qvIkTriangle(&sinA, &cosA, &sinB, &cosB, bone1, f, bone2);

    qvMtxMultiply(p, p, &local1);
    qvMtxRotZSinCos(p, bend ? sinA : -sinA, cosA);

    *middle = *p;
    qvMtxTranslateLocal(middle, bone1, 0.0f, 0.0f);
    qvMtxRotZSinCos(middle, bend ? -sinB : sinB, -cosB);
    local2.m[12] = local2.m[13] = local2.m[14] = 0.0f;
    qvMtxMultiply(middle, middle, &local2);

    const QvMatrix q = TakeRotation(e, middle);
    if (f > bone1 + bone2 && bone1 != 0.0f) {
        // Out of reach: the chain lies straight toward the target and the
        // effector sits at its end.
        const QvVector root = Translation(p), mid = Translation(middle);
        const float reach = bone1 + bone2;
        SetTranslation(
            e, {(reach * mid.x - bone2 * root.x) / bone1, (reach * mid.y - bone2 * root.y) / bone1,
                (reach * mid.z - bone2 * root.z) / bone1});
    }
    qvMtxMultiply(e, e, &q);

    qvMtxScaleAxes(p, a1, 1.0f, 1.0f);
    qvMtxScaleAxes(middle, s2, 1.0f, 1.0f);
    qvMtxScaleAxes(e, s2, 1.0f, 1.0f);
}

namespace {

// R(rotation) * S(scale x, 1, 1): a chain joint's local matrix from its pose.
QvMatrix JointLocal(const QvPose& pose) {
    QvMatrix m = kQvMtxIdentity;
    qvMtxRotateQuat(&m, &m, &pose.rotation);
    qvMtxScaleAxes(&m, pose.scale.x, 1.0f, 1.0f);
    return m;
}

// R(rotation) * S(scale) with the translation base * pose translation.
QvMatrix EffectorLocal(const QvPose& pose, const QvMatrix* base) {
    QvMatrix m = kQvMtxIdentity;
    qvMtxRotateQuat(&m, &m, &pose.rotation);
    qvMtxScaleAxes(&m, pose.scale.x, pose.scale.y, pose.scale.z);
    QvVector target;
    qvPointTransform(&target, base, &pose.translation);
    SetTranslation(&m, target);
    return m;
}

}  // namespace

void qvIkSolveOne(QvMatrix* root, QvMatrix* effector, const QvObject* model, const QvPose* poses,
                  const QvMatrix* base, int32_t rootIndex) {
    const QvNodeSpan span = qvNodeSpanOf(model);
    QvNodeChain chain;
    if (poses == nullptr || !qvNodeChainOf(span.nodes, span.count, rootIndex, &chain) ||
        chain.middle >= 0) {
        return;
    }
    base = qvNodeBaseOrIdentity(base);
    const QvMatrix l1 = JointLocal(poses[chain.root]);
    QvMatrix e = EffectorLocal(poses[chain.effector], base);
    qvIkAimOne(root, &l1, &e, span.nodes[chain.root].boxHalfExtents.x);
    *effector = e;
}

void qvIkSolveTwo(QvMatrix* root, QvMatrix* middle, QvMatrix* effector, const QvObject* model,
                  const QvPose* poses, const QvMatrix* base, int32_t rootIndex) {
    const QvNodeSpan span = qvNodeSpanOf(model);
    QvNodeChain chain;
    if (poses == nullptr || !qvNodeChainOf(span.nodes, span.count, rootIndex, &chain) ||
        chain.middle < 0) {
        return;
    }
    base = qvNodeBaseOrIdentity(base);
    const QvNodeRecord* nodes = span.nodes;
    const QvMatrix l1 = JointLocal(poses[chain.root]);
    const QvMatrix l2 = JointLocal(poses[chain.middle]);
    QvMatrix e = EffectorLocal(poses[chain.effector], base);
    QvMatrix mid;
    qvIkAimTwo(root, &l1, &mid, &l2, &e, nodes[chain.root].boxHalfExtents.x,
               nodes[chain.middle].boxHalfExtents.x,
               (nodes[chain.middle].flags & QV_NODE_IK_BEND) ? 1 : 0);
    *middle = mid;
    *effector = e;
}
