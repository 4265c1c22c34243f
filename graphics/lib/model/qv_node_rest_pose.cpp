// Rest poses: the pose of each node from its rest record.
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_internal.h"
#include "graphics/lib/motion/qv_motion_key.h"

// Turns rest records into poses, for one node or a whole model. Translation and scale are copied
// as stored, and the angles become a quaternion in the node's Euler order, or the identity when
// rotation is suppressed.
void qvNodeRestQuat(QvQuaternion* q, const QvNodeRecord* node) {
    const uint32_t flags = node->flags;
    if (flags & QV_NODE_NO_ROTATION) {
        *q = {0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    const QvAngleVector& a = node->restAngles;
    if (flags & QV_NODE_IK_JOINTS) {
        // Chain joints drop Y and Z: angles (a, b, c) are converted as (a, 0, 0).
        qvEulerToQuat(q, a.x, 0, 0, flags & QV_NODE_ORDER_MASK);
    } else {
        qvEulerToQuat(q, a.x, a.y, a.z, flags & QV_NODE_ORDER_MASK);
    }
}

void qvPoseSetRestNode(QvPose* pose, const QvObject* model, int32_t index) {
    const QvNodeSpan span = qvNodeSpanOf(model);
    if (pose == nullptr || index < 0 || index >= span.count) return;
    const QvNodeRecord& node = span.nodes[index];
    pose->translation = node.restTranslation;
    qvNodeRestQuat(&pose->rotation, &node);
    pose->scale = node.restScale;
}

// poses must have room for every node of the model; a model without nodes writes nothing.
void qvPoseSetRest(QvPose* poses, const QvObject* model) {
    const QvNodeSpan span = qvNodeSpanOf(model);
    if (poses == nullptr) return;
    for (int32_t i = 0; i < span.count; ++i) {
        const QvNodeRecord& node = span.nodes[i];
        poses[i].translation = node.restTranslation;
        qvNodeRestQuat(&poses[i].rotation, &node);
        poses[i].scale = node.restScale;
    }
}
