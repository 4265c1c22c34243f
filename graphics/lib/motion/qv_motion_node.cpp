// Per-node evaluation of a motion: into a matrix (the node passes) or into
// a pose (the pose operations).
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_matrix.h"
#include "graphics/lib/motion/qv_motion_internal.h"
#include "graphics/lib/motion/qv_motion_key.h"

// Evaluates one node of a motion, either onto a matrix or into a pose with flags telling what was
// sampled. Both functions seed a channel state from the node's rest values, let qvMotionScanNode
// overwrite what the motion drives, and then use the result. The returned cursor is meant for the
// next node's call, so that its scan resumes where this one ended. The matrix form accepts a null
// motion and then applies the rest values; the pose form hands the motion on unchecked.
int32_t qvNodeCalcMatrixEx(QvMatrix* m, uint32_t* hidden, const QvMatrix* base,
                           const QvNodeRecord* node, int32_t index, const QvMotion* motion,
                           int32_t cursor, float frame) {
    const uint32_t flags = node->flags;
    base = base != nullptr ? base : &kQvMtxIdentity;
    QvNodeChannelState st{};
    st.translation = node->restTranslation;
    st.scale = node->restScale;
    // Otherwise the angles stay at the zeros set by the initializer.
    if (!(flags & QV_NODE_IK_JOINTS)) st.angles = node->restAngles;
    st.rotation = (flags & QV_NODE_NO_ROTATION) ? 0 : 1;
    const int32_t next = motion != nullptr ? qvMotionScanNode(&st, node, index, motion, cursor,
                                                              frame, QvChannelScan::kMatrix)
                                           : cursor;

    // A sampled channel overrides the flag that suppresses the rest value; scale below follows the
    // same rule.
    if (!(flags & QV_NODE_NO_TRANSLATION) || st.translationSampled) {
        if (flags & QV_NODE_BASE_TRANSLATION) {
            QvVector p;
            qvPointTransform(&p, base, &st.translation);
            // Writes the position outright, replacing the one m had, since base has already placed
            // the point.
            m->m[12] = p.x, m->m[13] = p.y, m->m[14] = p.z;
        } else {
            qvMtxTranslateLocal(m, st.translation.x, st.translation.y, st.translation.z);
        }
    }
    // Must run before the node's own rotation, which it would otherwise overwrite.
    if (flags & QV_NODE_BASE_ROTATION) qvMtxCopyRotationC(m, base);
    if (flags & QV_NODE_NORMALIZE_X) qvMtxNormalizeAxis(m, 0);
    if (flags & QV_NODE_NORMALIZE_Y) qvMtxNormalizeAxis(m, 1);
    if (flags & QV_NODE_NORMALIZE_Z) qvMtxNormalizeAxis(m, 2);
    if (st.rotation == 1) {
        qvMtxRotateEulerOrder(m, &st.angles, flags);
    } else if (st.rotation & 2) {
        qvMtxRotateQuat(m, m, &st.quat);
    }
    if (!(flags & QV_NODE_NO_SCALE) || st.scaleSampled) {
        qvMtxScaleAxes(m, st.scale.x, st.scale.y, st.scale.z);
    }
    if (hidden != nullptr) *hidden = uint32_t(st.hidden);
    return next;
}

// st.rotation starts at 0 here, not 1, so a nonzero value afterwards means that the motion drove
// the rotation.
int32_t qvNodeSamplePose(QvNodePoseSample* out, const QvNodeRecord* node, int32_t index,
                           const QvMotion* motion, int32_t cursor, float frame) {
    const uint32_t flags = node->flags;
    QvNodeChannelState st{};
    st.translation = node->restTranslation;
    st.scale = node->restScale;
    // Angles start at the ones the rest quaternion was built from.
    if (!(flags & QV_NODE_NO_ROTATION)) {
        st.angles = node->restAngles;
        // Such a node keeps its x angle, whereas the matrix form starts it from all zeros.
        if (flags & QV_NODE_IK_JOINTS) st.angles.y = st.angles.z = 0;
    }
    QvQuaternion rest;
    qvNodeRestQuat(&rest, node);
    // Without a rotation channel the pose then keeps the rest rotation.
    st.quat = rest;
    const int32_t next =
        qvMotionScanNode(&st, node, index, motion, cursor, frame, QvChannelScan::kPose);
    if (st.rotation == 1) {
        qvEulerToQuat(&st.quat, st.angles.x, st.angles.y, st.angles.z, flags & QV_NODE_ORDER_MASK);
    }
    out->pose = {st.translation, st.quat, st.scale};
    // For a unit quaternion the conjugate is the inverse; LayerNode uses it to take the rest
    // rotation out.
    qvQuatConjugate(&out->restInverse, &rest);
    out->translationSampled = st.translationSampled;
    out->scaleSampled = st.scaleSampled;
    out->rotation = st.rotation;
    return next;
}
